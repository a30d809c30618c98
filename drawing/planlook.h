#pragma once

#include "workcalendar.h"

#include <QColor>

class QPalette;

namespace korvelund {

// The colours of a picture of the plan, and what only the screen shows.
// Everything the painter draws takes its colour from here, so that each
// colour is chosen against the palette in one place: on a light palette the
// plan's own colours as they always were, on a dark or high-contrast one
// colours that keep their contrast against its rows. The defaults are the
// light look, which every export and print uses.
struct PlanLook {
    // Contrast a shape keeps against what lies behind it, and text against
    // its ground (WCAG 2: 3:1 and 4.5:1); how far a free day's tint at least
    // stands off a working day's row.
    static constexpr double ShapeContrast = 3.0;
    static constexpr double TextContrast = 4.5;
    static constexpr double FreeDayContrast = 1.15;

    // From the palette.
    QColor base = Qt::white;
    QColor text = Qt::black;
    QColor highlight = QColor(48, 140, 198);
    QColor highlightedText = Qt::white;
    QColor fixed = QColor(239, 239, 239); // fixed row and label column
    QColor fixedText = Qt::black;
    QColor line = QColor(160, 160, 160); // lines around fixed cells, month ticks

    // Chosen against the palette.
    QColor alternateBase = QColor(255, 251, 240); // every other plan row (cream)
    QColor today = QColor(128, 0, 0);             // today's stripe
    QColor todayText = Qt::white;                 // today's day number and letter on it
    // Laid over a row's background, so that a free day keeps the difference
    // between the row colours; each kind of free day in a hue of its own:
    // weekends blue-grey, public holidays red, the workshop's closures green,
    // a group's downtime (in that group's rows only) orange.
    QColor weekendTint = QColor(70, 90, 140, 30);
    QColor holidayTint = QColor(200, 40, 40, 50);
    QColor closureTint = QColor(40, 140, 60, 50);
    QColor downtimeTint = QColor(230, 130, 0, 60);
    QColor clashLabel = QColor(255, 214, 214); // the label cell of an order with clashes
    // Around a shape whose own colour has less than ShapeContrast against
    // the row behind it (a yellow bar on a white row, a black one on a dark
    // row); it keeps that contrast against every row.
    QColor outline = Qt::black;
    // The arrows of the links between orders, drawn over the rows (and the
    // bars between their ends); they keep ShapeContrast against every row.
    QColor linkArrow = Qt::black;
    // What a bar shows of its order: its finished part is its own colour
    // mixed half way towards finishedDark (a light bar) or finishedLight (a
    // dark one), and a finished order is struck through in whichever of the
    // two stands out of that shade; on every one of the 16 colours.
    QColor finishedDark = Qt::black;
    QColor finishedLight = Qt::white;
    // The due date's line at the end of its day, between two edges that part
    // it from a bar of any colour; the line keeps ShapeContrast against its
    // edges and, on a dark palette, every row.
    QColor dueMark = QColor(0, 70, 200);
    QColor dueMarkEdge = Qt::white;
    // The mark on the left of a late order's label; on a dark palette it
    // keeps ShapeContrast against the label column (and its clash tint).
    QColor lateMark = QColor(230, 120, 0);
    // The load strip: a day's load as a column, a day over capacity from top
    // to foot with its count of orders in overloadText; on a dark palette
    // both keep ShapeContrast against every day of the strip, free or not.
    // The name of a group with a day over capacity lies on clashLabel.
    QColor load = QColor(70, 130, 180);
    QColor overload = QColor(220, 0, 0);
    QColor overloadText = Qt::white;

    int cursorColumn = -1; // day column of the cursor cell in the current row
    // Free days (weekends, holidays, closures, downtimes), day numbers,
    // weekday letters, week numbers.
    bool calendar = true;

    // The look of a palette; the same palette gives the same look (kept
    // from the last call, as every paint asks).
    static PlanLook fromPalette(const QPalette& palette);

    // Whether the palette is dark: its text lighter than its rows.
    bool isDark() const;
    // The background of plan row `row` (odd rows the base, even ones the alternate).
    QColor rowBackground(int row) const { return row % 2 == 0 ? alternateBase : base; }
    // The background of a day of that kind on `background`.
    QColor freeDay(const QColor& background, DayKind kind) const;
    // Whether a shape of `color` on `background` needs the outline.
    bool needsOutline(const QColor& color, const QColor& background) const;
    // The shade of a bar's finished part on a bar of `bar`'s colour, and the
    // line through a finished order's bar.
    QColor finishedShade(const QColor& bar) const;
    QColor finishedLine(const QColor& bar) const;
};

} // namespace korvelund
