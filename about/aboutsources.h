#pragma once

#include "versioninfo.h"

#include <QString>

#include <functional>

namespace korvelund {

// Where the About window takes its figures from and how it opens its link.
// Defaults are the running system; tests put in their own.
struct AboutSources {
    // Hands an address to the desktop's browser; true when it started.
    using UrlOpener = std::function<bool(const QString& address)>;

    static bool openInBrowser(const QString& address);

    VersionRecord versionRecord = buildVersionRecord();
    QString meminfoPath = QStringLiteral("/proc/meminfo");
    UrlOpener openUrl = &AboutSources::openInBrowser;
};

} // namespace korvelund
