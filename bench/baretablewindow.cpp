// The floor for the program's start-up: a bare Qt window holding a 730 x 50
// table, shown the way the program shows its window, quitting the first time
// its event loop is idle (as the program does with KORVELUND_QUIT_WHEN_IDLE set).
#include "quitwhenidle.h"

#include <QApplication>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QStandardItemModel model(50, 730);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new QTableView;
    view->setModel(&model);
    layout->addWidget(view);
    if (const QScreen* screen = QApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    korvelund::quitWhenIdle();
    return app.exec();
}
