// libFuzzer target: the orders file reader and the base date the orders show.
#include "basedatecheck.h"
#include "ordersfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvelund;
    OrdersFileLimits limits;
    limits.maxCellsPerLine = 2000;
    PlanTable table;
    readOrdersContent(table, QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)),
                      limits);
    baseDateFromOrders(table, DateText(QLocale(QLocale::German, QLocale::Germany)));
    return 0;
}
