#include "configfolder.h"
#include "planstore.h"
#include "qtmessageboxes.h"
#include "tfrmkorvelundform.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    korvelund::QtMessageBoxes messages;
    korvelund::PlanStore store(korvelund::configFolderPath(), messages);
    korvelund::TfrmKorvelundForm frmKorvelundForm(store, messages);
    frmKorvelundForm.showMaximized();
    return app.exec();
}
