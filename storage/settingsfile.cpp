/*
 * Holds an INI file in memory as an ordered list of sections with their trimmed lines, and turns
 * that list back into text. Reading splits each line only when an entry is looked up, so comments
 * and unknown lines pass through a rewrite as they are. Lookups go through findSection and then
 * findEntry, for reading and setting alike. setString changes memory only, while writeString and
 * writeInteger also replace the file with the result of content().
 */
#include "settingsfile.h"

#include "decimaltext.h"
#include "fileread.h"
#include "filesafety.h"
#include "planerror.h"
#include "textlines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace korvelund {

namespace {

bool isSectionHeader(const QString& line) {
    return line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2;
}

// Empty for a line without '=', and also for one that starts with it; findEntry tells the two
// apart.
QString entryKey(const QString& line) {
    const qsizetype equals = line.indexOf(u'=');
    return equals < 0 ? QString() : line.left(equals).trimmed();
}

} // namespace

SettingsFile::SettingsFile(QString path)
    : m_path(std::move(path)) {
    const FileRead read = readFile(m_path, MaxBytes);
    if (read.status == FileRead::Status::Missing)
        return;
    if (!read.isRead())
        throw UnreadableFileError(QStringLiteral("Die Datei %1 konnte nicht gelesen werden: %2")
                                      .arg(QDir::toNativeSeparators(m_path), read.reason));
    m_bytesRead = read.bytes;
    parse(m_bytesRead);
}

bool SettingsFile::looksLikeSettings(QByteArrayView bytes) {
    // A zero byte is valid UTF-8, so it needs its own test.
    if (bytes.contains('\0') || !QUtf8StringView(bytes).isValidUtf8())
        return false;
    const QString text = QString::fromUtf8(bytes);
    for (QStringView raw : textLines(text)) {
        const QString line = raw.trimmed().toString();
        if (line.isEmpty() || isSectionHeader(line) || line.startsWith(u';') ||
            line.startsWith(u'#') || line.contains(u'='))
            continue;
        // One line of another kind decides: "hello" fails, "hello=" passes. Text without any lines
        // passes as well.
        return false;
    }
    return true;
}

SettingsFile SettingsFile::fromContent(QString path, const QByteArray& bytes) {
    // Nothing is read from or written to the path here, and bytesRead() stays empty.
    SettingsFile settings;
    settings.m_path = std::move(path);
    settings.parse(bytes);
    return settings;
}

void SettingsFile::parse(const QByteArray& bytes) {
    const QString text = QString::fromUtf8(bytes);
    for (QStringView raw : textLines(text)) {
        const QString line = raw.trimmed().toString();
        if (line.isEmpty())
            continue;
        if (isSectionHeader(line)) {
            // "[ Grid ]" becomes the name "Grid". A repeated header opens a second section rather
            // than joining the first.
            m_sections.append({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        // Lines before any header need a section to live in; its empty name makes content() write
        // them without a header.
        if (m_sections.isEmpty())
            m_sections.append({QString(), {}});
        m_sections.last().lines.append(line);
    }
}

const SettingsFile::Section* SettingsFile::findSection(const QString& name) const {
    for (const Section& section : m_sections) {
        // A nameless section is never found, even when asked for by an empty name. Of several
        // sections with the same name the first one counts, for reading and for setting.
        if (!section.name.isEmpty() && section.name.compare(name, Qt::CaseInsensitive) == 0)
            return &section;
    }
    return nullptr;
}

qsizetype SettingsFile::findEntry(const Section& section, const QString& key) {
    for (qsizetype i = 0; i < section.lines.size(); ++i) {
        const QString& line = section.lines.at(i);
        if (line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        // The test for '=' keeps an empty key from matching a line that has none, since entryKey
        // is empty there too.
        if (entryKey(line).compare(key, Qt::CaseInsensitive) == 0 && line.contains(u'='))
            return i;
    }
    return -1;
}

QString SettingsFile::readString(const QString& section, const QString& key,
                                 const QString& defaultValue) const {
    const Section* found = findSection(section);
    if (!found)
        return defaultValue;
    const qsizetype index = findEntry(*found, key);
    if (index < 0)
        return defaultValue;
    const QString& line = found->lines.at(index);
    // Only the first '=' separates: "Value=a=b" gives "a=b". An entry with nothing after it gives
    // empty text, not the default.
    return line.mid(line.indexOf(u'=') + 1).trimmed();
}

int SettingsFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    return toDecimalInt(readString(section, key, QString())).value_or(defaultValue);
}

void SettingsFile::writeString(const QString& section, const QString& key, const QString& value) {
    // Memory changes before the write, so the new value stays set here even when writing throws.
    setString(section, key, value);
    writeFileAtomically(m_path, content());
}

void SettingsFile::setString(const QString& section, const QString& key, const QString& value) {
    Section* target = const_cast<Section*>(findSection(section));
    if (!target) {
        m_sections.append({section, {}});
        // Taken after the append, which may move the list's elements in memory.
        target = &m_sections.last();
    }
    const QString line = key + u'=' + value;
    const qsizetype index = findEntry(*target, key);
    if (index < 0)
        target->lines.append(line);
    else
        target->lines[index] = line;
}

void SettingsFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

QByteArray SettingsFile::content() const {
    QString text;
    bool first = true;
    for (const Section& section : m_sections) {
        // Skipped before the separator is added, so an empty nameless section leaves no blank line
        // at the top.
        if (section.name.isEmpty() && section.lines.isEmpty())
            continue;
        // The blank line goes before each section but the first: A with X=1 and B with Y=2 give
        // "[A]", "X=1", "", "[B]", "Y=2". Blank lines inside a section were dropped by parse, so
        // the result can differ from the bytes read even when no entry changed.
        if (!first)
            text += u'\n';
        first = false;
        if (!section.name.isEmpty())
            text += u'[' + section.name + QStringLiteral("]\n");
        for (const QString& line : section.lines)
            text += line + u'\n';
    }
    return text.toUtf8();
}

} // namespace korvelund
