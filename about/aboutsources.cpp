/*
 * Default link opener: passes the address to the desktop's URL handler and returns its answer.
 */
#include "aboutsources.h"

#include <QDesktopServices>
#include <QUrl>

namespace korvelund {

bool AboutSources::openInBrowser(const QString& address) {
    return QDesktopServices::openUrl(QUrl(address));
}

} // namespace korvelund
