/*
 * Writes order labels and takes them apart again, working on UTF-8 bytes. The marks "|", "(" and
 * ")" separate the parts, which is why replaceLabelMarks takes them out of typed text before a
 * label is built from it. Group and name are cut at the first mark, the dates are looked for from
 * the end.
 */
#include "orderlabel.h"

namespace korvelund {

namespace {

constexpr qsizetype MaxNameBytes = 255;

// A cut after a fixed number of bytes may split a UTF-8 sequence; drop the
// incomplete tail so the name never turns into a replacement character.
QByteArray dropIncompleteUtf8Tail(QByteArray text) {
    qsizetype lead = text.size() - 1;
    // Steps back over continuation bytes (10xxxxxx) to the byte that starts the last character.
    while (lead >= 0 && (static_cast<unsigned char>(text.at(lead)) & 0xC0) == 0x80)
        --lead;
    if (lead < 0)
        return text;
    const auto first = static_cast<unsigned char>(text.at(lead));
    // The lead byte tells the length of its sequence. If the cut leaves only C3 of "ü" (C3 BC), 2
    // bytes are due but 1 is there, so it is dropped; a complete last character stays.
    const qsizetype length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (text.size() - lead < length)
        text.truncate(lead);
    return text;
}

} // namespace

QByteArray buildOrderLabel(const QString& group, const QString& name, QDate start, int duration,
                           const DateText& dates) {
    QByteArray label = group.toUtf8();
    label += '|';
    label += name.toUtf8();
    label += " (";
    label += dates.toText(start).toUtf8();
    label += " - ";
    // The end is exclusive: 3 days from 10 March are written with 13 March.
    label += dates.toText(start.addDays(duration)).toUtf8();
    label += ')';
    return label;
}

QByteArray trimControl(const QByteArray& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Compared as unsigned, as the bytes of umlauts would be negative in a signed char and be
    // trimmed as well.
    while (begin < end && static_cast<unsigned char>(text.at(begin)) < 33)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text.at(end - 1)) < 33)
        --end;
    return text.mid(begin, end - begin);
}

QString trimControl(const QString& text) {
    // Characters below 33 are single bytes in UTF-8, and no other byte of
    // UTF-8 is below 33.
    return QString::fromUtf8(trimControl(text.toUtf8()));
}

QByteArray labelGroup(const QByteArray& label) {
    const qsizetype bar = label.indexOf('|');
    return trimControl(bar < 0 ? label : label.left(bar));
}

QByteArray labelName(const QByteArray& label) {
    const qsizetype bar = label.indexOf('|');
    QByteArray rest = bar < 0 ? label : label.mid(bar + 1);
    // The length limit comes before the search for "(", so a parenthesis beyond byte 255 plays no
    // part.
    if (rest.size() > MaxNameBytes)
        rest = dropIncompleteUtf8Tail(rest.left(MaxNameBytes));
    const qsizetype paren = rest.indexOf('(');
    return trimControl(paren < 0 ? rest : rest.left(paren));
}

bool labelDateTexts(const QByteArray& label, QString* start, QString* end) {
    const QByteArray trimmed = trimControl(label);
    if (!trimmed.endsWith(')'))
        return false;
    const qsizetype open = trimmed.lastIndexOf(" (");
    if (open < 0)
        return false;
    // Leaves out the two bytes of " (" and the closing ")". In "G|N (a - b)", 11 bytes long, open
    // is 3, so 5 bytes from position 5 are taken: "a - b".
    const QByteArray inner = trimmed.sliced(open + 2, trimmed.size() - open - 3);
    const qsizetype dash = inner.indexOf(" - ");
    if (dash < 0)
        return false;
    *start = QString::fromUtf8(inner.first(dash));
    *end = QString::fromUtf8(inner.sliced(dash + 3));
    return true;
}

QString replaceLabelMarks(const QString& text) {
    QString cleaned = text;
    for (QChar& ch : cleaned) {
        // Replaced one for one, so the text keeps its length.
        if (ch == u'(' || ch == u')' || ch == u'|')
            ch = u'?';
    }
    return cleaned;
}

} // namespace korvelund
