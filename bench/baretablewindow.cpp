// The floor beside the program: stock Qt doing the nearest equivalent.
//
//   baretablewindow             a bare window holding a 730 x 50 table, shown
//                               the way the program shows its window
//   baretablewindow --commands  the same table with 49 labels in its first
//                               column, a line edit and a button: the button
//                               and Ctrl+Z / Ctrl+Y re-order the 49 rows (each
//                               time the other way round), Tab out of the
//                               edit writes its text into the current row
//   baretablewindow --export FILE WIDTH HEIGHT
//                               that table rendered into a PNG of that size,
//                               without a window (offscreen)
//
// With --geometry WIDTHxHEIGHT+X+Y (after the rest) the window takes that
// place and size, the program's own window's in the same round, instead of
// the screen's.
//
// With KORVELUND_QUIT_WHEN_IDLE set the window quits the first time its
// event loop is idle, with KORVELUND_GEOMETRY_FILE it writes where its named
// controls are (as the program does).
#include "geometrydump.h"
#include "quitwhenidle.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <optional>

namespace {

constexpr int Rows = 50;
constexpr int Columns = 730;

// Labels shaped like the program's, in no particular order.
void fillLabels(QStandardItemModel& model) {
    for (int row = 1; row < Rows; ++row)
        model.setItem(row, 0,
                      new QStandardItem(QStringLiteral("Maschine %1|Auftrag %2 (01.12.2026 - "
                                                       "24.12.2026)")
                                            .arg(row % 12)
                                            .arg((row * 37) % 49)));
}

int exportPicture(QStandardItemModel& model, const QString& file, int width, int height) {
    fillLabels(model);
    QTableView view;
    view.setModel(&model);
    view.resize(width, height);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.render(&painter);
    painter.end();
    return image.save(file, "PNG") ? 0 : 3;
}

// "1920x1080+0+0", as X11 programs take a geometry (split by hand: a
// regular expression would add its own start-up to the floor's).
std::optional<QRect> parsedGeometry(const QString& text) {
    const QStringList size = text.section(u'+', 0, 0).split(u'x');
    const QStringList place = text.split(u'+').mid(1);
    if (size.size() != 2 || place.size() != 2)
        return std::nullopt;
    bool ok[4] = {};
    const QRect rect(place[0].toInt(&ok[0]), place[1].toInt(&ok[1]), size[0].toInt(&ok[2]),
                     size[1].toInt(&ok[3]));
    if (!(ok[0] && ok[1] && ok[2] && ok[3]) || rect.isEmpty())
        return std::nullopt;
    return rect;
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList arguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    std::optional<QRect> geometry;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--geometry")); at >= 0) {
        geometry = parsedGeometry(arguments.value(at + 1));
        if (!geometry) {
            std::fprintf(stderr, "usage: baretablewindow [--commands] --geometry WxH+X+Y\n");
            return 1;
        }
        arguments.remove(at, 2);
    }
    if (arguments.value(0) == QLatin1String("--export")) {
        if (arguments.size() != 4) {
            std::fprintf(stderr, "usage: baretablewindow --export FILE WIDTH HEIGHT\n");
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        QStandardItemModel model(Rows, Columns);
        return exportPicture(model, arguments[1], arguments[2].toInt(), arguments[3].toInt());
    }

    QApplication app(argc, argv);
    QStandardItemModel model(Rows, Columns);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new QTableView;
    view->setObjectName(QStringLiteral("table"));
    view->setModel(&model);
    layout->addWidget(view);
    if (arguments.value(0) == QLatin1String("--commands")) {
        fillLabels(model);
        auto* controls = new QHBoxLayout;
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("edit"));
        auto* button = new QPushButton(QStringLiteral("Umkehren"));
        button->setObjectName(QStringLiteral("button"));
        controls->addWidget(edit);
        controls->addWidget(button);
        layout->addLayout(controls);
        auto reorder = [&model, ascending = false]() mutable {
            ascending = !ascending;
            model.sort(0, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        };
        QObject::connect(button, &QPushButton::clicked, reorder);
        for (const QKeySequence& keys :
             {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
            QObject::connect(new QShortcut(keys, &window), &QShortcut::activated, reorder);
        QObject::connect(edit, &QLineEdit::editingFinished, [&model, view, edit] {
            const int row = std::max(view->currentIndex().row(), 1);
            model.setData(model.index(row, 0), edit->text());
        });
        view->setCurrentIndex(model.index(2, 0));
    }
    korvelund::writeGeometryOnRequest(&window);
    // As the program shows its window: screen-sized and maximized; at another
    // size only when given one, which is then kept.
    const QRect available = QApplication::primaryScreen()
                                ? QApplication::primaryScreen()->availableGeometry()
                                : QRect();
    window.setGeometry(geometry.value_or(available));
    if (window.geometry() == available)
        window.showMaximized();
    else
        window.show();
    korvelund::quitWhenIdleOnRequest();
    return app.exec();
}
