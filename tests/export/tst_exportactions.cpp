// The export and print commands as the window offers them.
#include "exportactions.h"
#include "planstore.h"
#include "recordingmessages.h"

#include <QAction>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

class TestExportActions : public QObject {
    Q_OBJECT

private slots:
    void textsAndShortcuts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::newRow("pdf") << QStringLiteral("actExportPdf")
                             << QStringLiteral("Als PDF exportieren…")
                             << QKeySequence(Qt::CTRL | Qt::Key_E);
        QTest::newRow("png") << QStringLiteral("actExportPng")
                             << QStringLiteral("Als PNG exportieren…") << QKeySequence();
        QTest::newRow("print") << QStringLiteral("actPrint") << QStringLiteral("Drucken…")
                               << QKeySequence(Qt::CTRL | Qt::Key_P);
    }
    void textsAndShortcuts() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QKeySequence, shortcut);
        RecordingMessages messages;
        const PlanStore store(QDir::tempPath());
        QWidget window;
        createExportActions(window, store, messages);

        auto* action = window.findChild<QAction*>(name);
        QVERIFY(action);
        QCOMPARE(action->text(), text);
        QCOMPARE(action->shortcut(), shortcut);
        QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
    }
};

QTEST_MAIN(TestExportActions)
#include "tst_exportactions.moc"
