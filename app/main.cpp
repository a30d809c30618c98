#include "commandline.h"
#include "configfolder.h"
#include "exportactions.h"
#include "planstore.h"
#include "qtmessageboxes.h"
#include "tfrmkorvelundform.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const korvelund::CommandLine command = korvelund::parseCommandLine(arguments);
    if (command.mode != korvelund::CommandLine::Mode::Window)
        return korvelund::runCommandLine(command, argc, argv);

    QApplication app(argc, argv);
    korvelund::QtMessageBoxes messages;
    korvelund::PlanStore store(
        command.configDir.isEmpty() ? korvelund::configFolderPath() : command.configDir, messages);
    korvelund::TfrmKorvelundForm frmKorvelundForm(store, messages);
    // Export and print: the shortcuts work anywhere in the window, and the
    // grid offers the commands on its right-click menu.
    const QList<QAction*> exportActions =
        korvelund::createExportActions(frmKorvelundForm, store, messages);
    frmKorvelundForm.addActions(exportActions);
    korvelund::offerOnGridMenu(frmKorvelundForm, exportActions);
    // Without a window manager "maximized" means nothing; start screen-sized.
    if (const QScreen* screen = QApplication::primaryScreen())
        frmKorvelundForm.setGeometry(screen->availableGeometry());
    frmKorvelundForm.showMaximized();
    return app.exec();
}
