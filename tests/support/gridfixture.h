#pragma once

#include "plangrid.h"
#include "planmodel.h"
#include "planstore.h"
#include "plantable.h"
#include "writablestore.h"

#include <QColor>
#include <QDate>
#include <QImage>

namespace korvelund::test {

// A small plan on screen: a table, its model and a grid shown at 800 x 400
// with the base date 01.03.2021, a label column 100 pixels wide and the
// cursor on (1, 1). "Today" is whatever day column `todayColumn` says.
class GridFixture {
public:
    static constexpr int Cols = 20;
    static constexpr int Rows = 12;
    static constexpr int LabelWidth = 100;

    explicit GridFixture(int dayWidth = 8, int cols = Cols);

    QDate base() const { return QDate(2021, 3, 1); }
    // Puts "today" at a day column (negative or past the last column for
    // a today outside the plan).
    void setTodayColumn(int column);
    // Writes a cell through the model (and into `table`).
    void setCell(int col, int row, const QByteArray& text);
    // Puts what the test wrote into `table` on screen, as the model tells it.
    void apply();

    // The whole grid as drawn now, in the grid's own coordinates.
    QImage grab();
    static QColor pixel(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

    PlanStore store{QString()}; // in memory: nothing is saved
    PlanTable table;            // what the test writes; apply() shows it
    PlanModel model;
    PlanGrid grid;
    int todayColumn = 10;
};

} // namespace korvelund::test
