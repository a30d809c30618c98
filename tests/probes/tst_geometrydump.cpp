// The controls' rectangles written for scripted tests: each visible named
// control once, in screen coordinates, written anew when the layout changes.
#include "geometrydump.h"
#include "geometryfile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;
using korvelund::test::readGeometryFile;

namespace {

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
        QTRY_VERIFY(readGeometryFile(path).contains(QStringLiteral("btnOk")));
        const QHash<QString, QRect> rectangles = readGeometryFile(path);
        QCOMPARE(rectangles.keys(), QStringList{QStringLiteral("btnOk")});
        QCOMPARE(rectangles.value(QStringLiteral("btnOk")),
                 QRect(window.button->mapToGlobal(QPoint(0, 0)), window.button->size()));

        // A control that changes its place is written anew.
        window.button->setGeometry(10, 60, 120, 40);
        window.widget.resize(320, 220);
        QTRY_COMPARE(readGeometryFile(path).value(QStringLiteral("btnOk")).size(), QSize(120, 40));
        QCOMPARE(readGeometryFile(path).value(QStringLiteral("btnOk")).topLeft(),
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
