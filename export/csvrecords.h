#pragma once

#include <QByteArray>
#include <QList>

namespace korvelund {

// One record of a CSV text (RFC 4180): its fields, unquoted, and the line of
// the text it starts on (counted from 1; a quoted line break counts).
struct CsvRecord {
    int line = 0;
    QList<QByteArray> fields;
    bool openQuote = false; // a quoted field runs to the end of the text

    // No field holds anything: an empty line, or one of delimiters only.
    bool isBlank() const;
};

// The records of `text` with fields separated by `delimiter`. Lines end in
// CR LF, LF or CR; a field in double quotes may hold the delimiter, quotes
// (doubled) and line breaks; spaces around a quoted field are dropped.
QList<CsvRecord> csvRecords(const QByteArray& text, char delimiter);

// The first line of `text` split at `delimiter`, quotes respected.
QList<QByteArray> csvFirstLineFields(const QByteArray& text, char delimiter);

// A field as written: in double quotes, its quotes doubled, when it holds the
// delimiter, a quote or a line break, or begins or ends with a space.
QByteArray csvField(const QByteArray& field, char delimiter);

} // namespace korvelund
