#pragma once

#include "exportcaption.h"

#include <QDate>
#include <QList>

#include <functional>
#include <utility>

class QAction;
class QWidget;

namespace korvelund {

class PlanStore;
class UserMessages;
class WorkCalendar;

// The first and last day on screen.
using ShownDays = std::function<std::pair<QDate, QDate>()>;

// The commands that take the plan off the screen: "Als PDF exportieren…"
// (Ctrl+E), "Als PNG exportieren…", "Als iCalendar exportieren…", "Als CSV
// exportieren…" and "Drucken…" (Ctrl+P). They ask for a file (and for a
// picture the first and last day, proposing `shownDays` or else the orders'
// span, then the paper or the image width), export what the store holds with
// the orders' progress, due dates and late marks and the machines' load, and
// show a failure through `messages`. The pictures shade the days of
// `calendar` as the grid does (not owned; it must outlive the actions). The
// actions are children of `window`; add them to it so their shortcuts work,
// and to any menu that should offer them.
QList<QAction*> createExportActions(QWidget& window, const PlanStore& store, UserMessages& messages,
                                    const WorkCalendar* calendar = nullptr,
                                    ShownDays shownDays = {});

// Asks for the days a picture shows ("Zeitraum"), proposing `shownDays`
// (or the orders' span without it); false when the user cancelled.
bool askPeriod(QWidget& window, const PlanStore& store, const QString& title,
               const ShownDays& shownDays, QDate* from, QDate* to);

// What the window's exports say about the plan: the server plan's name (or
// "Plan" for the files) and `now` as the time of the export.
ExportCaption exportCaption(const PlanStore& store, const QDateTime& now);

} // namespace korvelund
