/*
 * Starts an X server as a child process and waits until it has reported its display number. The
 * constructor creates a file, hands its descriptor to the server, then polls the file for a
 * finished line. Failure at either step ends in qFatal, so a constructed object has a name.
 */
#include "xvfbdisplay.h"

#include "testfiles.h"

#include <QFile>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace korvelund::test {

XvfbDisplay::XvfbDisplay(QSize screen)
    : m_screen(screen) {
    // Xvfb picks a free display number and writes it to the descriptor it
    // is given (-displayfd): a file it inherits.
    const QString numberFile = m_dir.filePath(QStringLiteral("display"));
    // Opened without O_CLOEXEC, so the descriptor survives exec and the number passed on the
    // command line is valid in the server.
    const int fd = ::open(QFile::encodeName(numberFile).constData(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0)
        qFatal("cannot create %s", qPrintable(numberFile));
    const QString size = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    m_server = std::make_unique<WatchedProcess>(
        QStringLiteral("/usr/bin/Xvfb"),
        QStringList{QStringLiteral("-displayfd"), QString::number(fd), QStringLiteral("-screen"),
                    QStringLiteral("0"), size, QStringLiteral("-nolisten"), QStringLiteral("tcp")},
        QProcessEnvironment::systemEnvironment(), m_dir.filePath(QStringLiteral("xvfb.log")));
    ::close(fd);
    // At most 1000 waits of 10 ms, about ten seconds; the line "7" becomes ":7".
    for (int tries = 0; tries < 1000 && m_name.isEmpty(); ++tries) {
        // The number is complete once its line ends.
        const QByteArray text = readBytes(numberFile);
        if (text.endsWith('\n'))
            m_name = QStringLiteral(":") + QString::fromLatin1(text.trimmed());
        if (m_name.isEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!m_server->isRunning())
            break;
    }
    if (m_name.isEmpty())
        qFatal("Xvfb did not start (is it installed? scripts/install-deps.sh installs it)");
}

XvfbDisplay::~XvfbDisplay() = default;

} // namespace korvelund::test
