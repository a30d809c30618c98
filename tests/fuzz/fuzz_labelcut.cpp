// libFuzzer target: the cut of an order label into group, name and dates.
#include "datetext.h"
#include "orderlabel.h"

#include <cstddef>
#include <cstdint>

// Feeds arbitrary bytes to the label functions and traps when a name exceeds 255 bytes or a group
// is longer than its label. Date texts are parsed only when labelDateTexts succeeds, and the
// parsed dates are discarded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvelund;
    const QByteArray label(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray group = labelGroup(label);
    const QByteArray name = labelName(label);
    if (name.size() > 255 || group.size() > label.size())
        __builtin_trap();
    QString start;
    QString end;
    if (labelDateTexts(label, &start, &end)) {
        const DateText german(QLocale(QLocale::German, QLocale::Germany));
        possibleDates(start, german);
        possibleDates(end, german);
    }
    return 0;
}
