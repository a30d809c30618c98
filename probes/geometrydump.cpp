/*
 * Writes the place and size of a window's visible, named child widgets to a file chosen by an
 * environment variable. An event filter on the window restarts a short timer whenever the layout
 * may have shifted, and the file is rewritten when the timer runs out.
 */
#include "geometrydump.h"

#include <QEvent>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

namespace korvelund {

namespace {

// Waits for the window's events to calm down (a panel that grows lays the
// window out again), then writes the file whole.
class GeometryWriter : public QObject {
public:
    // The window becomes the parent and so deletes the writer, which keeps m_window valid for as
    // long as the timer can fire.
    GeometryWriter(QWidget* window, const QString& path)
        : QObject(window)
        , m_window(window)
        , m_path(path) {
        m_timer.setSingleShot(true);
        m_timer.setInterval(100);
        connect(&m_timer, &QTimer::timeout, this, &GeometryWriter::write);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::LayoutRequest:
            // Starting a running timer begins its 100 ms anew, so a burst of events ends in one
            // write after the last of them.
            m_timer.start();
            break;
        default:
            break;
        }
        // The base class returns false, so the window still handles the event itself.
        return QObject::eventFilter(watched, event);
    }

private:
    void write() {
        QByteArray lines;
        for (const QWidget* child : m_window->findChildren<QWidget*>()) {
            const QString name = child->objectName();
            // Skips widgets that a script could not name or see, and the inner ones that Qt names
            // with "qt_".
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !child->isVisible())
                continue;
            const QPoint topLeft = child->mapToGlobal(QPoint(0, 0));
            lines += QStringLiteral("%1 %2 %3 %4 %5\n")
                         .arg(name)
                         .arg(topLeft.x())
                         .arg(topLeft.y())
                         .arg(child->width())
                         .arg(child->height())
                         .toUtf8();
        }
        // QSaveFile puts the new content in place only on commit(), so a script reading meanwhile
        // does not find half a list.
        QSaveFile file(m_path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(lines);
            file.commit();
        }
    }

    QWidget* m_window;
    QString m_path;
    QTimer m_timer;
};

} // namespace

void writeGeometryOnRequest(QWidget* window) {
    const QString path = qEnvironmentVariable("KORVELUND_GEOMETRY_FILE");
    if (!path.isEmpty())
        new GeometryWriter(window, path);
}

} // namespace korvelund
