#pragma once

#include "planlook.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <QPoint>

class QPainter;

namespace korvelund {

class CaptionTexts;
class LabelWidths;
class OrderMarks;
class PlanTable;
class PlanClashes;
class WorkCalendar;
struct RowLink;

// What a picture of the plan depends on besides the table.
// The height of a plan row (and of the date row's first line), in pixels, on
// screen and in every picture.
constexpr int PlanRowHeight = 18;

struct PlanPaintSettings {
    QDate baseDate;                // date of day column 0
    QDate today;                   // read once per paint by the caller
    int dayWidth = 8;              // px per day column
    int rowHeight = PlanRowHeight; // px per plan row
    int headerHeight = 18;         // px of the fixed row (the date header)
    int labelWidth = 200;          // px of the label column
    int currentRow = -1;           // plan row drawn as the current row; -1: none
    QFont font;
    // Holidays and closures besides the weekends, and each group's downtime
    // in its rows; null: weekends only. Not owned.
    const WorkCalendar* workCalendar = nullptr;
    // The links between orders, drawn as arrows over the day cells; null:
    // none. Not owned.
    const QList<RowLink>* links = nullptr;
    // The date row's captions kept laid out between paints; null: laid out
    // for this paint alone. Not owned.
    CaptionTexts* captions = nullptr;
    // The labels' widths as the grid measured them: a label known to fit is
    // drawn without measuring it again; null: each one is measured. Not owned.
    const LabelWidths* labelWidths = nullptr;
    // Progress, due dates and late orders by plan row (progresspainter.h);
    // null: none shown. Not owned.
    const OrderMarks* orderMarks = nullptr;
};

// Paints the plan's day columns [firstColumn, lastColumn] and plan rows [firstRow, lastRow] at the
// painter's origin: the header row in y [0, headerHeight), the label column in x [0, labelWidth);
// day column c starts at x = labelWidth + (c - firstColumn) * dayWidth, plan row r at y =
// headerHeight + (r - firstRow) * rowHeight.
void paintPlan(QPainter& painter, const PlanTable& table, const PlanPaintSettings& settings,
               int firstColumn, int lastColumn, int firstRow, int lastRow);

// A block of cells: plan columns and rows, and where the top left cell starts.
struct CellBlock {
    int firstColumn = 1;
    int lastColumn = 0;
    int firstRow = 1;
    int lastRow = 0;
    QPoint origin;
};

// Day cells: each row's background once, each bar as one rectangle per run of
// equal colours, free days (weekends, holidays, closures, the row's group's
// downtime) as column bands in a tint of their kind, today's stripe once,
// the links' arrows on top: pixel for pixel the picture of each cell drawn
// on its own, with the arrows over it.
void paintDayCells(QPainter& painter, const PlanTable& table, const PlanPaintSettings& settings,
                   const PlanLook& look, const PlanClashes& clashes, const CellBlock& block);

// The fixed row over day columns [firstColumn, lastColumn], the first one
// starting at x; `height` px high from y = 0.
void paintHeaderRow(QPainter& painter, const PlanPaintSettings& settings, const PlanLook& look,
                    int firstColumn, int lastColumn, int x, int height);
// The label cells of rows [firstRow, lastRow], the first one starting at y;
// `width` px wide from x = 0.
void paintLabelColumn(QPainter& painter, const PlanTable& table, const PlanPaintSettings& settings,
                      const PlanLook& look, const PlanClashes& clashes, int firstRow, int lastRow,
                      int y, int width);
// The corner cell (0, 0).
void paintCorner(QPainter& painter, const PlanPaintSettings& settings, const PlanLook& look,
                 const QRect& rect);

// Which lines the fixed row shows at a day width, and how high it is then.
struct HeaderLines {
    bool dayNumbers = false;
    bool weekdayLetters = false;
};
HeaderLines headerLines(const QFont& font, int dayWidth);
int headerHeight(const QFont& font, int dayWidth, bool calendar, int rowHeight = PlanRowHeight);
// The font of the fixed row's captions.
QFont captionFont(const QFont& font);

// The label's text as drawn: at most what a label cell of `width` px can show.
QString visibleLabelText(const QByteArray& label, int width);

} // namespace korvelund
