/*
 * Filters the events of the whole application but acts only on drags and drops over its own window
 * that carry an importable file. Those it accepts and keeps from the widget below; a drop also
 * queues the offers.
 */
#include "filedrops.h"

#include "importaction.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace korvelund {

FileDrops::FileDrops(QWidget& window, std::function<void(const QString&)> offer)
    : QObject(&window)
    , m_window(window)
    , m_offer(std::move(offer)) {
    window.setAcceptDrops(true);
    qApp->installEventFilter(this);
}

QStringList FileDrops::importableFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && isImportableFile(url.toLocalFile()))
            files << url.toLocalFile();
    return files;
}

bool FileDrops::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // A dialog is its own window, so drags over one pass through.
    if (!widget || widget->window() != &m_window)
        return false;
    // Drag enter and drag move events derive from QDropEvent, so one cast serves all three types.
    auto* drop = static_cast<QDropEvent*>(event);
    const QStringList files = importableFiles(drop->mimeData());
    if (files.isEmpty())
        return false;
    // Copying tells the source to keep its files, which a move might remove.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        // Asked after the drop has ended: the file manager is not kept waiting.
        QTimer::singleShot(0, this, [this, files] {
            for (const QString& file : files)
                m_offer(file);
        });
    }
    return true;
}

} // namespace korvelund
