/*
 * Supplies the on-demand parts, either those a program has registered as linked in or those of a
 * module loaded at the first request. The module is looked for in two folders derived from the
 * program's own location, and the first file that loads and has the entry function wins. The
 * result is kept, a failure with its text included.
 */
#include "ondemandparts.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#ifndef KORVELUND_MODULE_FILE
#error "KORVELUND_MODULE_FILE names the module's file (set by the build)"
#endif
#ifndef KORVELUND_MODULE_INSTALL_DIR
#error "KORVELUND_MODULE_INSTALL_DIR is the module's folder relative to the installed program"
#endif

namespace korvelund {

namespace {

// Returns a reference, so that the setter and the lookup share one pointer.
OnDemandParts*& linkedParts() {
    static OnDemandParts* parts = nullptr;
    return parts;
}

// The program's own folder, read from the kernel: the command line's work
// asks for the module before there is a QCoreApplication.
QString programFolder() {
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return program.isEmpty() ? QString() : QFileInfo(program).absolutePath();
}

// Beside the program (the build folder), then where the install puts it.
QStringList moduleCandidates() {
    const QString folder = programFolder();
    if (folder.isEmpty())
        return {};
    const QString file = QStringLiteral(KORVELUND_MODULE_FILE);
    // With the program in /opt/a/bin and an install folder of ../lib/a, the second path is cleaned
    // to /opt/a/lib/a plus the file name.
    return {QDir(folder).filePath(file),
            QDir::cleanPath(folder + u'/' + QStringLiteral(KORVELUND_MODULE_INSTALL_DIR) + u'/' +
                            file)};
}

struct LoadedModule {
    // Never unloaded: the parts' objects live until the program ends.
    QLibrary* library = nullptr;
    OnDemandParts* parts = nullptr;
    QString failure;
};

LoadedModule loadModule() {
    using Entry = OnDemandParts* (*)();
    LoadedModule result;
    QString reason = QStringLiteral("nicht gefunden");
    const QStringList candidates = moduleCandidates();
    for (const QString& path : candidates) {
        // A missing file leaves the reason alone, so the error of a file that exists but does not
        // load is what gets reported.
        if (!QFileInfo::exists(path))
            continue;
        auto* library = new QLibrary(path);
        if (const auto entry =
                reinterpret_cast<Entry>(library->resolve("korvelund_on_demand_parts"))) {
            result.library = library;
            result.parts = entry();
            return result;
        }
        // The text has to be fetched before the library object is deleted.
        reason = library->errorString();
        delete library;
    }
    result.failure =
        QStringLiteral("Der Programmteil für Server, Drucken und Verlauf (%1) fehlt oder kann "
                       "nicht geladen werden: %2. Gesucht in: %3. Bitte installieren Sie "
                       "Korvelund neu.")
            .arg(QStringLiteral(KORVELUND_MODULE_FILE), reason,
                 candidates.join(QStringLiteral(", ")));
    return result;
}

} // namespace

void useLinkedOnDemandParts(OnDemandParts* parts) {
    linkedParts() = parts;
}

OnDemandParts* onDemandParts(QString* failure) {
    if (OnDemandParts* parts = linkedParts())
        return parts;
    // Initialised once, so a failed load is not tried again until the program restarts.
    static const LoadedModule module = loadModule();
    if (!module.parts && failure)
        *failure = module.failure;
    return module.parts;
}

} // namespace korvelund
