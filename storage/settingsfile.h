#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korvelund {

// An INI file kept in the order its sections were first written, with an
// empty line between sections ("[StartDateSTR]", "Value=...", "",
// "[GridCellSize]", "Value=..."). Every write rewrites the whole file at once,
// keeping the other sections, entries and comments.
class SettingsFile {
public:
    // More is not read from a settings file.
    static constexpr qint64 MaxBytes = 1024 * 1024;

    // Reads the file when it exists; a missing file is an empty one.
    // Throws UnreadableFileError when something is there but cannot be read
    // (a FIFO, a device or a folder is never opened).
    explicit SettingsFile(QString path);
    // Whether the bytes are settings text: UTF-8 lines that are empty,
    // section headers, entries or comments.
    static bool looksLikeSettings(QByteArrayView bytes);
    // The settings these bytes hold, to be written to `path`.
    static SettingsFile fromContent(QString path, const QByteArray& bytes);

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    // The default also when the entry's text is not a decimal integer.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;

    // Set the entry without writing the file.
    void setString(const QString& section, const QString& key, const QString& value);
    // Set the entry and write the file; throw FileError when it cannot be written.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);

    // The file's bytes as they would be written now.
    QByteArray content() const;
    // The bytes read from the file (none for a missing file).
    const QByteArray& bytesRead() const { return m_bytesRead; }

private:
    struct Section {
        QString name;
        QStringList lines; // entries and comments, without blank lines
    };

    SettingsFile() = default;
    void parse(const QByteArray& bytes);
    const Section* findSection(const QString& name) const;
    static qsizetype findEntry(const Section& section, const QString& key);

    QString m_path;
    QByteArray m_bytesRead;
    QList<Section> m_sections; // a nameless first one holds lines before any header
};

} // namespace korvelund
