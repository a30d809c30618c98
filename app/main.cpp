#include "configfolder.h"
#include "planstore.h"
#include "qtmessageboxes.h"
#include "tfrmkorvelundform.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    korvelund::QtMessageBoxes messages;
    korvelund::PlanStore store(korvelund::configFolderPath(), messages);
    korvelund::TfrmKorvelundForm frmKorvelundForm(store, messages);
    // Without a window manager "maximized" means nothing; start screen-sized.
    if (const QScreen* screen = QApplication::primaryScreen())
        frmKorvelundForm.setGeometry(screen->availableGeometry());
    frmKorvelundForm.showMaximized();
    return app.exec();
}
