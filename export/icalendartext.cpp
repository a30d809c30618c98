/*
 * Escapes text for calendar values and folds finished lines to the length limit. Escape a value
 * first and fold the complete line last: folding inserts real line breaks, which escaping would
 * turn into text.
 */
#include "icalendartext.h"

namespace korvelund {

namespace {

constexpr qsizetype MaxLineOctets = 75;

bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

QByteArray calendarText(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == u'\\' || ch == u';' || ch == u',') {
            escaped += u'\\';
            escaped += ch;
        } else if (ch == u'\r' || ch == u'\n') {
            // CR LF, a lone CR or a lone LF: one line break.
            if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            // A backslash and the letter n, not a real line break.
            escaped += QStringLiteral("\\n");
        } else if (ch.unicode() >= 0x20 && ch.unicode() != 0x7F) {
            escaped += ch;
        }
    }
    return escaped.toUtf8();
}

QByteArray foldedContentLine(const QByteArray& line) {
    QByteArray folded;
    folded.reserve(line.size() + line.size() / 64 * 3 + 2);
    qsizetype start = 0;
    qsizetype room = MaxLineOctets;
    while (line.size() - start > room) {
        qsizetype cut = start + room;
        // `cut` is the first byte of the next piece, so it moves back until a character starts
        // there. A three-byte character at offsets 74 to 76 moves the first cut from 75 to 74.
        while (cut > start && isContinuationByte(line.at(cut)))
            --cut;
        folded += line.mid(start, cut - start);
        folded += "\r\n ";
        start = cut;
        room = MaxLineOctets - 1; // after the leading space
    }
    folded += line.mid(start);
    folded += "\r\n";
    return folded;
}

} // namespace korvelund
