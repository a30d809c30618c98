#pragma once

#include <QObject>

#include <functional>

class QDropEvent;
class QMimeData;
class QWidget;

namespace korvelund {

// Files dragged onto the window from a file manager: a spreadsheet (.csv) or
// a calendar (.ics) dropped anywhere on it is offered for import, one after
// the other when several are dropped. It watches the whole application, so
// that it sees such a drag before the widget under the pointer does (a text
// field would take the file's name as text); other drags go on as before.
class FileDrops : public QObject {
    Q_OBJECT
public:
    // `offer` runs for each file once the drop is over.
    FileDrops(QWidget& window, std::function<void(const QString&)> offer);

    // The importable local files a drag carries.
    static QStringList importableFiles(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    std::function<void(const QString&)> m_offer;
};

} // namespace korvelund
