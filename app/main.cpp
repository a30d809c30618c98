#include "commandline.h"
#include "commandrunner.h"
#include "configfolder.h"
#include "mainwindow.h"
#include "ondemandparts.h"
#include "planlock.h"
#include "planstore.h"
#include "qtmessageboxes.h"
#include "readonlyview.h"
#include "serverchoice.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

#include <cstdio>
#include <memory>

#ifdef KORVELUND_WITH_PROBES
#include "geometrydump.h"
#include "paintlog.h"
#include "quitwhenidle.h"
#endif

// Qt's own texts (button captions, file errors) in German when the user's
// locale is German, so that no English appears inside German messages.
static void installGermanQtTexts(QApplication& app) {
    if (QLocale().language() != QLocale::German)
        return;
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

// --export, --history and --import-csv work in the module loaded on demand;
// the help, the version and a wrong call are answered without it.
static int runWithoutWindow(const korvelund::CommandLine& command, int& argc, char** argv) {
    if (const std::optional<int> answered = korvelund::answerWithoutPlan(command))
        return *answered;
    QString failure;
    korvelund::OnDemandParts* parts = korvelund::onDemandParts(&failure);
    if (!parts) {
        std::fprintf(stderr, "korvelund: %s\n", failure.toLocal8Bit().constData());
        return korvelund::ExitMissingPart;
    }
    return parts->runCommandLine(command, argc, argv);
}

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const korvelund::CommandLine command = korvelund::parseCommandLine(arguments);
    if (command.mode != korvelund::CommandLine::Mode::Window)
        return runWithoutWindow(command, argc, argv);

    QApplication app(argc, argv);
    korvelund::QtMessageBoxes messages;
    installGermanQtTexts(app);
    const QString folder =
        command.configDir.isEmpty() ? korvelund::configFolderPath() : command.configDir;
    korvelund::PlanStore store(folder);

    // A shared plan on a server, when one is chosen now or was before; the
    // choice is remembered beside the plan's files.
    const korvelund::ServerChoice choice = korvelund::chosenServer(command, folder);
    if (!command.server.isEmpty()) {
        const QString failure = korvelund::storeServerChoice(folder, choice);
        if (!failure.isEmpty())
            messages.showError(failure);
    }
    std::unique_ptr<korvelund::ServerPlanSession> server;
    if (choice.isSet()) {
        QString failure;
        if (korvelund::OnDemandParts* parts = korvelund::onDemandParts(&failure))
            server = parts->openServerPlan(choice, folder, command.importFiles, messages);
        else
            messages.showError(failure);
        if (server && server->persistence()) {
            store.setPersistence(server->persistence());
        } else if (!command.server.isEmpty()) {
            // Asked for on the command line: the user is there to read why.
            if (server)
                messages.showError(QStringLiteral("Der Plan „%1“ kann nicht geöffnet werden: %2")
                                       .arg(choice.planName, server->lastError()));
            return 2;
        }
    }
    const bool shared = server && server->persistence();
    std::unique_ptr<korvelund::PlanLock> lock;
    if (!shared) {
        // The local plan's files keep a copy per day for "Verlauf…".
        store.setKeepsDailyCopies(true);
        // One writer per plan: a second window on the same folder only reads.
        lock = std::make_unique<korvelund::PlanLock>(store.configFolder());
        if (!korvelund::claimPlan(*lock, store, messages))
            return 0;
    }
    korvelund::MainWindow window(store, messages);
    if (!shared)
        korvelund::followAsReadOnly(window, store);
    // The shared plan follows the window; a server that could not be opened
    // leaves the local plan shown, with the reason in the window.
    if (server)
        server->attach(window, folder, messages);
    // Without a window manager "maximized" means nothing; start screen-sized.
    if (const QScreen* screen = QApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
#ifdef KORVELUND_WITH_PROBES
    // For scripted tests and start-up timing, when the environment asks.
    korvelund::writeGeometryOnRequest(&window);
    korvelund::logPaintsOnRequest();
    QObject::connect(&window, &korvelund::MainWindow::startUpFinished,
                     &korvelund::quitWhenIdleOnRequest);
#endif
    window.showMaximized();
    return app.exec();
}
