#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QKeySequence;
class QWidget;

namespace korvelund {

class FindBar;
class PlanGrid;
class PlanStore;

// The planner's keys beyond the plan's own: F1 "Hilfe" (a short help
// window, not modal), Ctrl+Q "Beenden", Ctrl+F "Auftrag suchen" and F3
// "Weitersuchen". They work wherever the focus is in the window. The help
// window, once closed, gives the focus back to the main window.
class PlannerKeys : public QObject {
    Q_OBJECT
public:
    PlannerKeys(QWidget& window, PlanGrid& grid, const PlanStore& store, QObject* parent);

private:
    QAction* addAction(const QString& text, const char* objectName, const QKeySequence& key);
    void showHelp();
    // The help window closed: the main window takes the focus back.
    void returnFromHelp();
    void quit();
    // Made at the first Ctrl+F or F3, not at every start.
    FindBar* findBar();

    QWidget& m_window;
    PlanGrid& m_grid;
    const PlanStore& m_store;
    FindBar* m_findBar = nullptr;
    QString m_folder;
    QWidget* m_help = nullptr;
    QPointer<QWidget> m_focusBeforeHelp; // where the focus was when the help opened
};

} // namespace korvelund
