// libFuzzer target: the calendar file reader; what it read must write and
// read back as the same calendar, and a calendar must answer for its days.
#include "calendartext.h"
#include "workcalendar.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvelund;
    const CalendarText read =
        readCalendarText(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const CalendarText again = readCalendarText(calendarFileContent(read.settings));
    if (!again.problems.isEmpty() || !(again.settings == read.settings))
        std::abort();
    const WorkCalendar calendar = WorkCalendar::forPlan(read.settings, QDate(2026, 1, 1), 730);
    calendar.workingDays(QDate(2025, 12, 1), QDate(2028, 2, 1));
    calendar.day(QDate(2026, 12, 25));
    return 0;
}
