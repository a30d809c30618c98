#pragma once

#include "windowparts.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QWidget;

namespace korvelund {

class ArchiveDialog;
class PlanCommand;
class PlanGrid;
class PlanHistory;
class PlanStore;
class UserMessages;
class WindowActions;

// The plan's archive in the window: "Auftrag archivieren" (the finished
// order under the cursor; in the grid's menu), "Fertige Aufträge
// archivieren" and "Archiv…" (the dialog that lists, finds and brings back
// archived orders). Each archive or return is one step. Where the plan is
// kept without an archive (a server database not yet brought to this
// version) they say so and change nothing.
class ArchiveActions : public QObject {
    Q_OBJECT
public:
    using Window = WindowParts;

    explicit ArchiveActions(Window window);

    void archiveCursorOrder();
    void archiveFinishedOrders();
    void openArchive();
    void restore(int id);

private:
    QAction* addAction(const QString& text, const char* objectName);
    // False (and told) where the plan keeps no archive or takes no change.
    bool archiveKept();
    void run(PlanCommand& command);

    Window m_window;
    QAction* m_archiveOrder;
    QAction* m_archiveFinished;
    QAction* m_openArchive;
    QPointer<ArchiveDialog> m_dialog;
};

} // namespace korvelund
