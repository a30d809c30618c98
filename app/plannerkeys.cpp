/*
 * Gives the main window its general shortcuts and runs what they stand for. The constructor ties
 * each key to a window action; the find bar and the help window are built on first use and kept
 * for later. showHelp() remembers the focused widget and returnFromHelp() gives the focus back, to
 * the grid if that widget is gone. quit() depends on the same hand-back before it closes the
 * window.
 */
#include "plannerkeys.h"

#include "findbar.h"
#include "helptext.h"
#include "plangrid.h"
#include "planstore.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

namespace korvelund {

PlannerKeys::PlannerKeys(QWidget& window, PlanGrid& grid, const PlanStore& store, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_grid(grid)
    , m_store(store)
    , m_folder(store.configFolder()) {
    connect(addAction(QStringLiteral("Hilfe"), "actHelp", QKeySequence(Qt::Key_F1)),
            &QAction::triggered, this, &PlannerKeys::showHelp);
    connect(addAction(QStringLiteral("Beenden"), "actQuit", QKeySequence(Qt::CTRL | Qt::Key_Q)),
            &QAction::triggered, this, &PlannerKeys::quit);
    connect(
        addAction(QStringLiteral("Auftrag suchen"), "actFind", QKeySequence(Qt::CTRL | Qt::Key_F)),
        &QAction::triggered, this, [this] { findBar()->open(); });
    connect(addAction(QStringLiteral("Weitersuchen"), "actFindNext", QKeySequence(Qt::Key_F3)),
            &QAction::triggered, this, [this] { findBar()->findNext(); });
}

FindBar* PlannerKeys::findBar() {
    if (!m_findBar)
        m_findBar = new FindBar(m_grid, m_store);
    return m_findBar;
}

QAction* PlannerKeys::addAction(const QString& text, const char* objectName,
                                const QKeySequence& key) {
    auto* action = new QAction(text, &m_window);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    // Adding the action to the window is what makes its key work without a menu or toolbar; being
    // its parent, the window also owns it.
    m_window.addAction(action);
    return action;
}

void PlannerKeys::showHelp() {
    if (!m_help) {
        auto* help = new QDialog(&m_window);
        help->setObjectName(QStringLiteral("helpWindow"));
        help->setWindowTitle(QStringLiteral("Korvelund – Hilfe"));
        help->setAccessibleName(QStringLiteral("Hilfe"));
        auto* text = new QTextBrowser;
        text->setObjectName(QStringLiteral("helpText"));
        text->setAccessibleName(QStringLiteral("Hilfetext"));
        text->setOpenExternalLinks(false);
        text->setHtml(helpHtml(m_folder));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
        buttons->setAccessibleName(QStringLiteral("Schließen"));
        // Close carries the reject role, so the box reports it as rejected, not accepted.
        connect(buttons, &QDialogButtonBox::rejected, help, &QDialog::close);
        // Closed in any way (the button, Escape, the window's own close), it
        // gives the focus back to where it was in the main window.
        connect(help, &QDialog::finished, this, &PlannerKeys::returnFromHelp);
        auto* layout = new QVBoxLayout(help);
        layout->addWidget(text);
        layout->addWidget(buttons);
        // Fits 1024 × 768 and 1280 × 720 with room for the window behind it.
        help->resize(560, 600);
        m_help = help;
    }
    // Noted only while the help is hidden: a second F1 with it open would otherwise overwrite the
    // place the focus had at opening. A focus outside the main window is noted as null.
    if (!m_help->isVisible()) {
        QWidget* focus = QApplication::focusWidget();
        m_focusBeforeHelp = focus && focus->window() == &m_window ? focus : nullptr;
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void PlannerKeys::returnFromHelp() {
    m_window.raise();
    m_window.activateWindow();
    // Null when the focus was elsewhere or the widget was deleted meanwhile; the grid then steps
    // in.
    QWidget* focus = m_focusBeforeHelp ? m_focusBeforeHelp.data() : &m_grid;
    focus->setFocus(Qt::OtherFocusReason);
}

void PlannerKeys::quit() {
    // The help first, as it hands the focus back; then a field being edited
    // is left: its change is applied and saved.
    if (m_help)
        m_help->close();
    // After the help's close, not before: returnFromHelp() would put the focus back into the field
    // and leave its edit open.
    m_grid.setFocus(Qt::OtherFocusReason);
    m_window.close();
}

} // namespace korvelund
