/*
 * Turns CSV text into records of unquoted fields, and puts a field into quotes for writing. One
 * scanner walks the bytes once: its methods share a position and a line counter, a field ends on
 * the byte that stopped it, and the record loop decides from that byte whether to go on. Reading
 * the whole text drains the scanner, while reading the first line takes one record from it.
 */
#include "csvrecords.h"

namespace korvelund {

namespace {

// Reads records one byte at a time; `line` follows every line break.
class CsvScanner {
public:
    CsvScanner(const QByteArray& text, char delimiter)
        : m_text(text)
        , m_delimiter(delimiter) {}

    bool atEnd() const { return m_pos >= m_text.size(); }

    // Call it while atEnd() is false. The end of the text is tested after a field, so "a;" gives
    // "a" and an empty second field, while a final line break adds no further record.
    CsvRecord next() {
        CsvRecord record;
        record.line = m_line;
        for (;;) {
            record.fields.append(field(record));
            if (atEnd())
                return record;
            const char byte = m_text.at(m_pos);
            if (byte == m_delimiter) {
                ++m_pos;
                continue;
            }
            skipLineBreak();
            return record;
        }
    }

private:
    bool atLineBreak() const {
        return !atEnd() && (m_text.at(m_pos) == '\n' || m_text.at(m_pos) == '\r');
    }

    // Past one line break (CR LF counts once).
    void skipLineBreak() {
        // The position must stand on a CR or LF here, since this byte is read without a bounds
        // check.
        if (m_text.at(m_pos) == '\r' && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == '\n')
            ++m_pos;
        ++m_pos;
        ++m_line;
    }

    bool atFieldEnd() const { return atEnd() || m_text.at(m_pos) == m_delimiter || atLineBreak(); }

    QByteArray field(CsvRecord& record) {
        qsizetype start = m_pos;
        qsizetype quote = m_pos;
        while (quote < m_text.size() && m_text.at(quote) == ' ')
            ++quote;
        // A quote opens a quoted field only as the first byte after any spaces. Otherwise the
        // field is taken from `start`, so its leading spaces stay part of it.
        if (quote >= m_text.size() || m_text.at(quote) != '"') {
            while (!atFieldEnd())
                ++m_pos;
            return m_text.mid(start, m_pos - start);
        }

        m_pos = quote + 1;
        QByteArray value;
        for (;;) {
            if (atEnd()) {
                record.openQuote = true;
                return value;
            }
            const char byte = m_text.at(m_pos);
            if (byte == '"') {
                // Looks one byte ahead to tell a doubled quote from the closing one: "a""b" reads
                // as a"b.
                if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == '"') {
                    value += '"';
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                break;
            }
            if (atLineBreak()) {
                // The line break is copied with its original bytes, but passed through
                // skipLineBreak so that later records still report the right line.
                const qsizetype from = m_pos;
                skipLineBreak();
                value += m_text.mid(from, m_pos - from);
                continue;
            }
            value += byte;
            ++m_pos;
        }
        // Spaces after the closing quote go; anything else stays, as written.
        while (!atFieldEnd() && m_text.at(m_pos) == ' ')
            ++m_pos;
        // Text after the closing quote is joined to the value: "ab" c yields abc.
        start = m_pos;
        while (!atFieldEnd())
            ++m_pos;
        return value + m_text.mid(start, m_pos - start);
    }

    // A reference, so the text must outlive the scanner.
    const QByteArray& m_text;
    char m_delimiter;
    qsizetype m_pos = 0;
    int m_line = 1;
};

} // namespace

bool CsvRecord::isBlank() const {
    for (const QByteArray& field : fields) {
        if (!field.trimmed().isEmpty())
            return false;
    }
    return true;
}

QList<CsvRecord> csvRecords(const QByteArray& text, char delimiter) {
    QList<CsvRecord> records;
    CsvScanner scanner(text, delimiter);
    while (!scanner.atEnd())
        records.append(scanner.next());
    return records;
}

QList<QByteArray> csvFirstLineFields(const QByteArray& text, char delimiter) {
    CsvScanner scanner(text, delimiter);
    return scanner.atEnd() ? QList<QByteArray>{} : scanner.next().fields;
}

QByteArray csvField(const QByteArray& field, char delimiter) {
    const bool quoted = field.contains(delimiter) || field.contains('"') || field.contains('\n') ||
                        field.contains('\r') || field.startsWith(' ') || field.endsWith(' ');
    if (!quoted)
        return field;
    QByteArray written = field;
    // Double the inner quotes before adding the outer pair, which must stay single: a"b becomes
    // "a""b".
    written.replace("\"", "\"\"");
    return '"' + written + '"';
}

} // namespace korvelund
