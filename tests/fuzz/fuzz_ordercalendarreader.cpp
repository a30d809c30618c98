// libFuzzer target: a calendar file, as any calendar program may write one.
#include "ordercalendar.h"
#include "ordercalendarreader.h"

#include <cstddef>
#include <cstdint>

// Turns the input bytes into orders, holds each one to fixed limits, then sends them through
// ordersCalendar and readOrderCalendar again and compares the results field by field. A broken
// rule traps, so libFuzzer stops and keeps the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvelund;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const OrderCalendarReading reading = readOrderCalendar(bytes);
    // Either events or faults, never both, never neither.
    if (reading.ok() == reading.events.isEmpty())
        __builtin_trap();
    QList<PlanOrder> orders;
    for (const CalendarEvent& event : reading.events) {
        const PlanOrder& order = event.order;
        // Durations 1 and 999 pass, 0 and 1000 trap. An empty group passes, unlike an empty name
        // or colour code.
        if (!order.firstDay.isValid() || order.duration < 1 || order.duration > 999 ||
            order.name.isEmpty() || order.name.contains('(') || order.group.contains('|') ||
            order.colorCode.isEmpty())
            __builtin_trap();
        // Keeps the reading order, on which the comparison by index below relies.
        orders << order;
    }
    // What was read is exported and read again the same.
    if (reading.ok()) {
        const OrderCalendarReading again = readOrderCalendar(
            ordersCalendar(orders, ExportCaption{QStringLiteral("Plan"), QDateTime()}));
        // The sizes must match before the loop, which indexes again.events by positions in orders.
        if (!again.ok() || again.events.size() != orders.size())
            __builtin_trap();
        for (qsizetype i = 0; i < orders.size(); ++i) {
            const PlanOrder& first = orders[i];
            const PlanOrder& second = again.events[i].order;
            if (first.group != second.group || first.name != second.name ||
                first.firstDay != second.firstDay || first.duration != second.duration ||
                first.colorCode != second.colorCode)
                __builtin_trap();
        }
    }
    return 0;
}
