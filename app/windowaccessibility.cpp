/*
 * Gives the main window the accessible role of a window through a Qt accessibility factory; for
 * other classes the factory returns null, and Qt asks its other factories.
 */
#include "windowaccessibility.h"

#include "mainwindow.h"

#include <QAccessibleWidget>

namespace korvelund {

namespace {

QAccessibleInterface* mainWindowFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("korvelund::MainWindow"))
        return nullptr;
    auto* window = qobject_cast<MainWindow*>(object);
    return window ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

} // namespace

void speakAsFrame() {
    // The static initialiser runs on the first call only.
    static const bool installed = [] {
        QAccessible::installFactory(&mainWindowFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace korvelund
