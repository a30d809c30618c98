// The start-up timing aid: once every shown window has been painted and the
// event loop has nothing left to do, the process's CPU milliseconds go to
// standard output and the application quits.
#include "quitwhenidle.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

using namespace korvelund;

namespace {

class PaintedWindow : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Runs the application's event loop with standard output going to a file;
// a fallback timer ends a loop that would not end by itself.
struct LoopRun {
    bool endedByFallback = false;
    QByteArray output;

    void run(int fallbackMs) {
        QTemporaryFile file;
        if (!file.open())
            qFatal("no temporary file");
        std::fflush(stdout);
        const int saved = ::dup(STDOUT_FILENO);
        ::dup2(file.handle(), STDOUT_FILENO);
        QTimer::singleShot(fallbackMs, qApp, [this] {
            endedByFallback = true;
            QCoreApplication::quit();
        });
        QApplication::exec();
        std::fflush(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        file.seek(0);
        output = file.readAll();
    }
};

} // namespace

class TestQuitWhenIdle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void quitsOncePaintedAndPrintsItsCpuTime() {
        PaintedWindow window;
        window.resize(200, 100);
        window.show();
        quitWhenIdle();
        LoopRun loop;
        loop.run(5000);
        QVERIFY(!loop.endedByFallback);
        QVERIFY(window.paints > 0);
        bool ok = false;
        const double milliseconds = loop.output.trimmed().toDouble(&ok);
        QVERIFY2(ok, loop.output.constData());
        QVERIFY(milliseconds > 0);
    }

    void withoutTheVariableTheLoopGoesOn() {
        qunsetenv("KORVELUND_QUIT_WHEN_IDLE");
        PaintedWindow window;
        window.show();
        quitWhenIdleOnRequest();
        LoopRun loop;
        loop.run(300);
        QVERIFY(loop.endedByFallback);
        QVERIFY(loop.output.isEmpty());
    }
};

int main(int argc, char* argv[]) {
    // Only Qt's own event dispatcher says "about to block" only when idle.
    qputenv("QT_NO_GLIB", "1");
    QApplication app(argc, argv);
    TestQuitWhenIdle test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quitwhenidle.moc"
