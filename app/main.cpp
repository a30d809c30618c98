#include "commandline.h"
#include "commandrunner.h"
#include "configfolder.h"
#include "germantexts.h"
#include "mainwindow.h"
#include "passwordstore.h"
#include "planlock.h"
#include "planstore.h"
#include "qtmessageboxes.h"
#include "readonlyview.h"
#include "serverchoice.h"
#include "serverpassword.h"
#include "serverplanstore.h"
#include "serverstateline.h"
#include "sharedplan.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

#include <memory>

#ifdef KORVELUND_WITH_PROBES
#include "geometrydump.h"
#include "paintlog.h"
#include "quitwhenidle.h"
#endif

// What the command line asks of the window once its plan is open: the
// import of each file named, "Neuer Auftrag", "Gemeinsamer Plan…"; and the
// notice that Qt's German texts are missing.
static void startWithRequests(korvelund::MainWindow& window, const korvelund::CommandLine& command,
                              korvelund::UserMessages& messages, const QString& missingQtTexts) {
    QObject::connect(
        &window, &korvelund::MainWindow::startUpFinished, &window, [=, &window, &messages] {
            // After the first paint has settled, so that the window is there behind the questions.
            QTimer::singleShot(0, &window, [=, &window, &messages] {
                if (!missingQtTexts.isEmpty())
                    messages.showInformation(missingQtTexts);
                for (const QString& file : command.offeredFiles)
                    window.offerImport(file);
                for (const auto& [asked, name] :
                     {std::pair{command.startNewOrder, "actNewOrder"},
                      std::pair{command.startServerChoice, "actSharedPlan"}}) {
                    QAction* action = window.findChild<QAction*>(QString::fromLatin1(name));
                    if (asked && action && action->isEnabled())
                        action->trigger();
                }
            });
        });
}

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const korvelund::CommandLine command = korvelund::parseCommandLine(arguments);
    if (command.mode != korvelund::CommandLine::Mode::Window)
        return korvelund::runCommandLine(command, argc, argv);

    QApplication app(argc, argv);
    // The desktop entry's id: the Wayland app_id, so that the desktop finds
    // the entry's name and icon for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral(KORVELUND_DESKTOP_FILE_NAME));
    korvelund::QtMessageBoxes messages;
    const QString missingQtTexts = korvelund::installGermanQtTexts(app);
    if (!missingQtTexts.isEmpty())
        QTextStream(stderr) << "korvelund: Warnung: " << missingQtTexts << '\n';
    const QString folder =
        command.configDir.isEmpty() ? korvelund::configFolderPath() : command.configDir;
    korvelund::PlanStore store(folder);

    // A shared plan on a server, when one is chosen now or was before; the
    // choice is remembered beside the plan's files.
    const korvelund::ServerChoice choice = korvelund::chosenServer(command, folder);
    if (!choice.problem.isEmpty())
        messages.showError(choice.problem);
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
    korvelund::speakGerman(window);
    startWithRequests(window, command, messages, missingQtTexts);
    if (shared)
        shared->attach(window, folder);
    else
        korvelund::followAsReadOnly(window, store);
    if (!shared && !store.isReadOnly())
        korvelund::showDailyCopyState(window, store);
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
