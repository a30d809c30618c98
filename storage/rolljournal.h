#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QString>

#include <optional>

namespace korvelund {

// Replaces several files as one step. The new contents of all of them are first
// written, whole and checked, to a journal file, with a hash of what each file
// held before; then each file is replaced; then the journal goes. A start
// after a crash finds the journal and replaces the files again, so either all
// files hold the old contents or all the new. A journal whose files hold
// neither (it could not be removed, and later saves followed) is stale and goes.
class RollJournal {
public:
    struct Entry {
        QString fileName; // a plain name inside the folder, e.g. "ORDERS.TXT"
        QByteArray content;
    };

    explicit RollJournal(QString folder);

    QString path() const; // FOLDER/ROLL.JOURNAL

    // Writes all entries as one step; throws FileError. When it throws after
    // the journal was written, the journal stays and the next finish() repeats
    // the step.
    void replaceAll(const QList<Entry>& entries);

    // Finishes a step that a crash interrupted. Returns the names of the files
    // it rewrote (none without a journal). A journal that is not whole (never
    // written by us) is moved aside and reported by a FileError.
    QStringList finish();

    // What a file held before the step: its bytes, or nothing when there was
    // no file.
    using Before = std::optional<QByteArray>;

    // Without `before` (as earlier versions wrote it) a journal is applied
    // whatever the files hold.
    static QByteArray encode(const QList<Entry>& entries, const QList<Before>& before = {});
    // False when the bytes are not a whole journal. `beforeHashes`, when
    // given, gets per entry the hash of what the file held ("-": no file;
    // empty: not known), and `beforeAlgorithm` how those were computed (the
    // journal's version tells).
    static bool decode(const QByteArray& bytes, QList<Entry>* entries,
                       QList<QByteArray>* beforeHashes = nullptr,
                       QCryptographicHash::Algorithm* beforeAlgorithm = nullptr);

private:
    // Removes the journal and syncs the folder (NotDurableError when that fails).
    void removeJournal() const;

    QString m_folder;
};

} // namespace korvelund
