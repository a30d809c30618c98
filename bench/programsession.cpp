/*
 * Starts the built program over a freshly written plan folder and makes conditions that tell when
 * one of its files was written again. The folder is a member before the session, so it exists
 * before the program starts and outlasts it. A condition stamps the file when it is made: ask for
 * it before the action that causes the write.
 */
#include "programsession.h"

#include <QDir>
#include <QFileInfo>

namespace korvelund::bench {

ScreenProgram::Launch programLaunch(const QString& configHome, const QStringList& arguments) {
    ScreenProgram::Launch launch;
    launch.program = QStringLiteral(KORVELUND_PROGRAM);
    launch.arguments = arguments;
    launch.configHome = configHome;
    return launch;
}

ProgramSession::ProgramSession(const QHash<QString, QRect>& layout, QSize screen,
                               std::chrono::milliseconds settle, int cellWidth, int labelBytes,
                               const QStringList& arguments)
    : m_folder(cellWidth, labelBytes)
    , m_session(layout, programLaunch(m_folder.configHome(), arguments), screen, settle) {
    // The cursor on the second order: deleting it never rolls the plan.
    m_session.key("Down", false);
}

std::function<bool()> ProgramSession::ordersWritten() const {
    const QString path = m_folder.ordersFile();
    return [path, before = fileStamp(path)] { return fileStamp(path) != before; };
}

std::function<bool()> ProgramSession::orderInfoWritten() const {
    const QString path =
        QFileInfo(m_folder.ordersFile()).dir().filePath(QStringLiteral("AUFTRAEGE.INI"));
    // A file that does not exist yet has an empty stamp, so creating it counts as written.
    return [path, before = fileStamp(path)] { return fileStamp(path) != before; };
}

} // namespace korvelund::bench
