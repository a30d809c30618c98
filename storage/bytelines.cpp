#include "bytelines.h"

#include <algorithm>
#include <cstring>

namespace korvelund {

namespace {

const char* find(const char* from, const char* end, char ch) {
    const void* found = std::memchr(from, ch, size_t(end - from));
    return found ? static_cast<const char*>(found) : end;
}

} // namespace

QList<ByteLine> byteLines(QByteArrayView data) {
    QList<ByteLine> lines;
    if (data.isEmpty())
        return lines;
    // A plan's lines are a kilobyte and more: the next LF and the next CR are
    // each searched for with memchr, again only once a line has passed them.
    const char* start = data.data();
    const char* const end = start + data.size();
    const char* lf = find(start, end, '\n');
    const char* cr = find(start, end, '\r');
    while (true) {
        const char* lineEnd = std::min(lf, cr);
        if (lineEnd == end)
            break;
        ByteLine line{QByteArrayView(start, lineEnd - start), false, true};
        start = lineEnd + 1;
        if (lineEnd == cr && start != end && *start == '\n') {
            line.crlf = true;
            ++start;
        }
        lines.append(line);
        if (lf < start)
            lf = find(start, end, '\n');
        if (cr < start)
            cr = find(start, end, '\r');
    }
    if (start != end)
        lines.append({QByteArrayView(start, end - start), false, false});
    return lines;
}

} // namespace korvelund
