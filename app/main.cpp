#include "commandline.h"
#include "configfolder.h"
#include "planlock.h"
#include "planstore.h"
#include "qtmessageboxes.h"
#include "readonlyview.h"
#include "tfrmkorvelundform.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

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
    korvelund::PlanStore store(
        command.configDir.isEmpty() ? korvelund::configFolderPath() : command.configDir, messages);
    // One writer per plan: a second window on the same folder only reads.
    korvelund::PlanLock lock(store.configFolder());
    if (!korvelund::claimPlan(lock, store, messages))
        return 0;
    korvelund::TfrmKorvelundForm frmKorvelundForm(store, messages);
    korvelund::followAsReadOnly(frmKorvelundForm, store);
    // Without a window manager "maximized" means nothing; start screen-sized.
    if (const QScreen* screen = QApplication::primaryScreen())
        frmKorvelundForm.setGeometry(screen->availableGeometry());
    frmKorvelundForm.showMaximized();
    return app.exec();
}
