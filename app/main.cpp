#include "commandline.h"
#include "commandrunner.h"
#include "configfolder.h"
#include "mainwindow.h"
#include "passwordstore.h"
#include "planlock.h"
#include "planstore.h"
#include "qtmessageboxes.h"
#include "readonlyview.h"
#include "serverchoice.h"
#include "serverpassword.h"
#include "serverplanstore.h"
#include "sharedplan.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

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

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const korvelund::CommandLine command = korvelund::parseCommandLine(arguments);
    if (command.mode != korvelund::CommandLine::Mode::Window)
        return korvelund::runCommandLine(command, argc, argv);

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
    korvelund::PasswordStore passwords;
    std::unique_ptr<korvelund::ServerPlanStore> server;
    std::unique_ptr<korvelund::SharedPlan> shared;
    if (choice.isSet()) {
        korvelund::ServerOptions options;
        options.connection = choice.connection;
        options.planName = choice.planName;
        options.offlineFolder = korvelund::offlineCopyFolder(folder, choice);
        server = std::make_unique<korvelund::ServerPlanStore>(options);
        const korvelund::PasswordAsking asking{
            passwords, [](const auto& login, const QString& why) {
                return korvelund::askPasswordInDialog(nullptr, login, why);
            }};
        if (korvelund::openServerPlan(*server, messages, &asking)) {
            shared = std::make_unique<korvelund::SharedPlan>(*server, messages);
            store.setPersistence(shared.get());
        } else if (!command.server.isEmpty()) {
            // Asked for on the command line: the user is there to read why.
            messages.showError(QStringLiteral("Der Plan „%1“ kann nicht geöffnet werden: %2")
                                   .arg(choice.planName, server->lastError()));
            return 2;
        }
    }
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
    if (shared)
        shared->attach(window, folder);
    else
        korvelund::followAsReadOnly(window, store);
    // A server that could not be opened leaves the local plan shown, with the
    // reason in the window.
    if (server && !shared)
        korvelund::showLocalPlanInstead(window, *server, folder, messages);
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
