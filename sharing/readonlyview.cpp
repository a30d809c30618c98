/*
 * Decides whether this window may write the plan and, if not, keeps it as a viewer. First
 * claimPlan sets the store read-only when the user agrees to that; followAsReadOnly relies on this
 * flag and does nothing without it. From then on changes in the config folder make the screen
 * reload the plan.
 */
#include "readonlyview.h"

#include "plangrid.h"
#include "planlock.h"
#include "planmodel.h"
#include "planscreen.h"
#include "planstore.h"
#include "usermessages.h"

#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QTimer>

namespace korvelund {

bool claimPlan(PlanLock& lock, PlanStore& store, UserMessages& messages) {
    if (lock.tryTake() != PlanLock::Outcome::HeldElsewhere)
        return true;
    const int answer = messages.ask(
        PlanLock::heldElsewhereText() +
            QStringLiteral(" Sie können ihn hier nur lesen (Änderungen aus dem anderen Fenster "
                           "erscheinen hier von selbst) oder das Programm beenden."),
        {QStringLiteral("Nur lesen"), QStringLiteral("Beenden")});
    // The answer is the index of the chosen button: 0 is "Nur lesen", and anything else means
    // quitting.
    if (answer != 0)
        return false;
    store.setReadOnly(true);
    return true;
}

void markReadOnly(QWidget& window) {
    const QString mark = QStringLiteral(" – nur lesen");
    // The mark in the title also serves as the sign that the work is done, so a second call
    // neither adds it twice nor goes through the controls again.
    if (window.windowTitle().endsWith(mark))
        return;
    window.setWindowTitle(window.windowTitle() + mark);
    for (const char* name :
         {"edtOrderKind", "edtOrderName", "edtOrderDuration", "udwOrderDuration", "dtpOrderStart",
          "cbxOrderColor", "btnNewOrder", "btnDelOrder", "btnSortByStart", "btnSortByEnd",
          "btnSortByDuration", "btnSortByName"}) {
        // Controls are looked up by object name, and a name that is not found is skipped. Renaming
        // a control therefore leaves it enabled here without an error.
        if (QWidget* control = window.findChild<QWidget*>(QString::fromLatin1(name)))
            control->setEnabled(false);
    }
    auto* grid = window.findChild<PlanGrid*>(QStringLiteral("stgClient"));
    if (grid)
        grid->verticalHeader()->setSectionsMovable(false);
}

void followAsReadOnly(PlanScreen& screen, PlanStore& store) {
    if (!store.isReadOnly())
        return;
    QWidget& window = screen.screenWidget();
    markReadOnly(window);

    // A save replaces the files by renaming, so the folder is watched too.
    auto* watcher = new QFileSystemWatcher(&window);
    watcher->addPath(store.configFolder());
    auto* settle = new QTimer(&window);
    settle->setSingleShot(true);
    settle->setInterval(300); // a roll replaces two files: read once both are there
    // Each signal starts the 300 ms again: changes at 0 and 200 ms give one reload at 500 ms.
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, settle,
                     qOverload<>(&QTimer::start));
    // The screen is held by reference and must live as long as the window, which owns the watcher
    // and the timer.
    QObject::connect(settle, &QTimer::timeout, &window, [&screen] { screen.reloadPlan(); });
}

} // namespace korvelund
