// libFuzzer target: the day summary of a cell of a plan read from the input.
// The first two bytes choose the cell, the rest is an orders file.
#include "dayinfo.h"
#include "ordersfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvelund;
    if (size < 2)
        return 0;
    OrdersFileLimits limits;
    limits.maxCellsPerLine = 2000;
    PlanTable table;
    readOrdersContent(table,
                      QByteArrayView(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2)),
                      limits);
    const int col = data[0] * table.colCount() / 256;
    const int row = data[1] * table.rowCount() / 256;
    dayInfo(table, col, row, QDate(2020, 8, 30),
            DateText(QLocale(QLocale::German, QLocale::Germany)));
    return 0;
}
