/*
 * Appends a line to a file for each paint event that reaches a widget, when an environment
 * variable names that file. The log is a filter on the application object, so it sees an event
 * before the widget does, and it lets each one pass.
 */
#include "paintlog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QWidget>

namespace korvelund {

namespace {

class PaintLog : public QObject {
public:
    explicit PaintLog(const QString& path)
        : QObject(qApp)
        , m_file(path) {
        m_clock.start();
        // Unbuffered, so the lines written so far are in the file even after a crash. Appending
        // keeps earlier runs, while the times start near zero in each. If the file does not open,
        // no filter is installed.
        if (m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Both casts below rely on this test.
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        const auto* widget = static_cast<QWidget*>(watched);
        const QRect area = static_cast<QPaintEvent*>(event)->rect();
        // A viewport has no name of its own: it is named after its view.
        const QWidget* named = widget;
        if (named->objectName().isEmpty() && named->parentWidget())
            named = named->parentWidget();
        // The time is in milliseconds with two decimals: 1234567 ns gives 1.23. "full" means that
        // the rectangle around the area to paint covers the whole widget.
        const QByteArray line =
            QByteArray::number(m_clock.nsecsElapsed() / 1e6, 'f', 2) + ' ' +
            widget->metaObject()->className() + ' ' + named->metaObject()->className() + '/' +
            named->objectName().toUtf8() + ' ' + QByteArray::number(area.x()) + ' ' +
            QByteArray::number(area.y()) + ' ' + QByteArray::number(area.width()) + ' ' +
            QByteArray::number(area.height()) + ' ' +
            (area.contains(widget->rect()) ? "full" : "part") + '\n';
        m_file.write(line);
        return false;
    }

private:
    QFile m_file;
    QElapsedTimer m_clock;
};

} // namespace

// Call it once the QApplication exists, as the log takes it for its parent and filters its events.
void logPaintsOnRequest() {
    const QString path = qEnvironmentVariable("KORVELUND_PAINT_LOG");
    if (!path.isEmpty())
        new PaintLog(path);
}

} // namespace korvelund
