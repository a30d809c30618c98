#pragma once

#include <QList>

class QAction;
class QString;
class QWidget;

namespace korvelund {

class PlanGrid;
class PlanHistory;
class PlanStore;
class UserMessages;

// "Aus CSV importieren…" and "Aus iCalendar importieren…": each asks for a
// file (a spreadsheet of orders as "Als CSV exportieren…" writes it or a
// spreadsheet program made it; a calendar file) and reads all its orders as
// one step of the history, or none. An event of a calendar that Korvelund
// wrote for an order of this plan changes that order. The window then stands
// on the first order read and says what was read, or which lines of the file
// were refused and why. The actions are children of `window`.
QList<QAction*> createImportActions(QWidget& window, PlanGrid& grid, PlanHistory& history,
                                    const PlanStore& store, UserMessages& messages);

// Whether the file is one the window can import (.csv or .ics).
bool isImportableFile(const QString& path);

// The import of the file at `path` (by its suffix, .csv or .ics), as an
// action runs it once a file is chosen.
void importOrdersFile(const QString& path, PlanGrid& grid, PlanHistory& history,
                      const PlanStore& store, UserMessages& messages);

// A file handed to the window from outside (named on the command line,
// dropped onto it): asks whether to read its orders into the plan, and does
// so, as the actions do, when the user agrees.
void offerFileImport(const QString& path, PlanGrid& grid, PlanHistory& history,
                     const PlanStore& store, UserMessages& messages);

} // namespace korvelund
