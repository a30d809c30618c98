#pragma once

class QAction;
class QString;
class QWidget;

namespace korvelund {

class PlanGrid;
class PlanHistory;
class PlanStore;
class UserMessages;

// "Aus CSV importieren…": asks for a spreadsheet file of orders (the file
// "Als CSV exportieren…" writes, or what a spreadsheet program made of it)
// and adds all its orders as one step of the history, or none. The window
// then stands on the first order added and says what was added, or which
// lines of the file were refused and why. The action is a child of `window`.
QAction* createImportAction(QWidget& window, PlanGrid& grid, PlanHistory& history,
                            const PlanStore& store, UserMessages& messages);

// The import of the file at `path`, as the action runs it once a file is chosen.
void importOrdersFile(const QString& path, PlanGrid& grid, PlanHistory& history,
                      const PlanStore& store, UserMessages& messages);

} // namespace korvelund
