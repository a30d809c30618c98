#pragma once

#include <QByteArrayView>
#include <QList>

namespace korvelund {

// A line of a file's bytes as a text reader sees it: LF, CR or CR LF ends a
// line, a last line without a break still counts.
struct ByteLine {
    QByteArrayView text; // without its line break
    bool crlf = false;   // ended by CR LF
    bool ended = false;  // ended by any line break
};

// The lines of `data`; the views point into it. A break at the very end adds
// no empty line.
QList<ByteLine> byteLines(QByteArrayView data);

} // namespace korvelund
