/*
 * Shows a grid over an in-memory store, with the test's own table beside the store's document.
 * setCell() writes to both, while direct writes to `table` reach the grid only through apply().
 */
#include "gridfixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QTest>

namespace korvelund::test {

GridFixture::GridFixture(int dayWidth, int cols)
    : table(cols, Rows)
    , model(store.document()) {
    showPlan(store.document(), table, base());
    grid.setPlanModel(&model);
    // Reads todayColumn at each call, so a later setTodayColumn() counts from the next query; the
    // initial 10 gives 11.03.2021.
    store.setClock([this] { return base().addDays(todayColumn); });
    grid.setDayColumnWidth(dayWidth);
    grid.verticalHeader()->setFixedWidth(LabelWidth);
    grid.resize(800, 400);
    grid.show();
    if (!QTest::qWaitForWindowExposed(&grid))
        qWarning("grid window not exposed");
    grid.setCurrentCell(1, 1);
}

void GridFixture::setTodayColumn(int column) {
    todayColumn = column;
}

void GridFixture::setCell(int col, int row, const QByteArray& text) {
    table.setCell(col, row, text);
    store.document().changeRow(row, [&](PlanTable& shown) { shown.setCell(col, row, text); });
}

void GridFixture::apply() {
    showPlan(store.document(), table, base());
}

// grab() paints every part of the grid afresh.
QImage GridFixture::grab() {
    // Handles pending events first, so queued updates are in the picture.
    QApplication::processEvents();
    return grid.grab().toImage();
}

} // namespace korvelund::test
