#include "statusline.h"

#include <QAccessibleWidget>

namespace korvelund {

namespace {

// QLabel itself tells each new text as a change of the name while the label
// has no accessible name of its own.
class AccessibleStatusLine : public QAccessibleWidget {
public:
    explicit AccessibleStatusLine(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override {
        const auto* label = static_cast<const QLabel*>(widget());
        if (t == QAccessible::Name && label->accessibleName().isEmpty())
            return label->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* statusLineFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("korvelund::StatusLine"))
        return nullptr;
    auto* line = qobject_cast<StatusLine*>(object);
    return line ? new AccessibleStatusLine(line) : nullptr;
}

} // namespace

StatusLine::StatusLine(QWidget* parent)
    : QLabel(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(&statusLineFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace korvelund
