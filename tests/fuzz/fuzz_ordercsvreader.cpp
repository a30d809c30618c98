// libFuzzer target: a spreadsheet file of orders, as any program may write one.
#include "ordercsv.h"
#include "ordercsvreader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvelund;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const OrderCsvReading reading = readOrderCsv(bytes, 49);
    // Either orders or faults, never both, never more orders than rows.
    if (reading.ok() == reading.orders.isEmpty() || reading.orders.size() > 49)
        __builtin_trap();
    for (const PlanOrder& order : reading.orders) {
        if (!order.firstDay.isValid() || order.duration < 0 || order.duration > 999 ||
            order.name.isEmpty() || order.name.contains('(') || order.group.contains('|'))
            __builtin_trap();
    }
    // What was read is written and read again the same.
    if (reading.ok()) {
        const OrderCsvReading again = readOrderCsv(ordersCsv(reading.orders), 49);
        if (!again.ok() || again.orders.size() != reading.orders.size())
            __builtin_trap();
        for (qsizetype i = 0; i < again.orders.size(); ++i) {
            const PlanOrder& first = reading.orders[i];
            const PlanOrder& second = again.orders[i];
            if (first.group != second.group || first.name != second.name ||
                first.firstDay != second.firstDay || first.duration != second.duration ||
                first.colorCode != second.colorCode || first.id != second.id ||
                (reading.hasPredecessors && first.predecessors != second.predecessors) ||
                (reading.hasProgress && first.progress != second.progress) ||
                (reading.hasDueDate && first.dueDate != second.dueDate))
                __builtin_trap();
        }
    }
    return 0;
}
