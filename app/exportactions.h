#pragma once

#include <QList>

class QAction;
class QWidget;

namespace korvelund {

class PlanStore;
class UserMessages;

// The commands that take the plan off the screen: "Als PDF exportieren…"
// (Ctrl+E), "Als PNG exportieren…" and "Drucken…" (Ctrl+P). They ask for a file
// (and the paper or the image width), export what the store holds and show a
// failure through `messages`. The actions are children of `window`; add them
// to it so their shortcuts work, and to any menu that should offer them.
QList<QAction*> createExportActions(QWidget& window, const PlanStore& store,
                                    UserMessages& messages);

} // namespace korvelund
