// The controls' rectangles written for scripted tests: each visible named
// control once, in screen coordinates, written anew when the layout changes.
#include "geometrydump.h"
#include "testfiles.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;

namespace {

QMap<QString, QRect> readRectangles(const QString& path) {
    QMap<QString, QRect> result;
    for (const QByteArray& line : korvelund::test::readBytes(path).split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 5)
            continue;
        result.insert(QString::fromUtf8(parts[0]), QRect(parts[1].toInt(), parts[2].toInt(),
                                                         parts[3].toInt(), parts[4].toInt()));
    }
    return result;
}

// A window with a named button, a named field that is hidden, a control named
// like Qt's own and one without a name.
struct Window {
    Window() {
        widget.resize(300, 200);
        button->setObjectName(QStringLiteral("btnOk"));
        button->setGeometry(10, 20, 80, 30);
        hidden->setObjectName(QStringLiteral("edtHidden"));
        hidden->hide();
        qtOwn->setObjectName(QStringLiteral("qt_internal"));
        qtOwn->setGeometry(100, 20, 80, 30);
        unnamed->setGeometry(200, 20, 80, 30);
    }
    QWidget widget;
    QPushButton* button = new QPushButton(QStringLiteral("Ok"), &widget);
    QLineEdit* hidden = new QLineEdit(&widget);
    QPushButton* qtOwn = new QPushButton(&widget);
    QPushButton* unnamed = new QPushButton(&widget);
};

} // namespace

class TestGeometryDump : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesTheVisibleNamedControls() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("geometry"));
        qputenv("KORVELUND_GEOMETRY_FILE", path.toLocal8Bit());
        Window window;
        writeGeometryOnRequest(&window.widget);
        window.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
        QTRY_VERIFY(readRectangles(path).contains(QStringLiteral("btnOk")));
        const QMap<QString, QRect> rectangles = readRectangles(path);
        QCOMPARE(rectangles.keys(), QStringList{QStringLiteral("btnOk")});
        QCOMPARE(rectangles.value(QStringLiteral("btnOk")),
                 QRect(window.button->mapToGlobal(QPoint(0, 0)), window.button->size()));

        // A control that changes its place is written anew.
        window.button->setGeometry(10, 60, 120, 40);
        window.widget.resize(320, 220);
        QTRY_COMPARE(readRectangles(path).value(QStringLiteral("btnOk")).size(), QSize(120, 40));
        QCOMPARE(readRectangles(path).value(QStringLiteral("btnOk")).topLeft(),
                 window.button->mapToGlobal(QPoint(0, 0)));
        qunsetenv("KORVELUND_GEOMETRY_FILE");
    }

    void withoutTheVariableNothingIsWritten() {
        QTemporaryDir dir;
        qunsetenv("KORVELUND_GEOMETRY_FILE");
        Window window;
        const qsizetype children = window.widget.children().size();
        writeGeometryOnRequest(&window.widget);
        window.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
        QTest::qWait(250);
        QCOMPARE(window.widget.children().size(), children);
        QVERIFY(QDir(dir.path()).isEmpty());
    }
};

QTEST_MAIN(TestGeometryDump)
#include "tst_geometrydump.moc"
