// The export and print commands as the window offers them.
#include "exportactions.h"
#include "planstore.h"
#include "recordingmessages.h"

#include <QAction>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace korvelund;
using namespace korvelund::test;

class TestExportActions : public QObject {
    Q_OBJECT

private slots:
    void textsShortcutsAndGridMenu_data() {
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
    void textsShortcutsAndGridMenu() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QKeySequence, shortcut);
        RecordingMessages messages;
        const PlanStore store(QDir::tempPath(), messages);
        QWidget window;
        auto* grid = new QTableView(&window);
        grid->setObjectName(QStringLiteral("stgClient"));

        const QList<QAction*> actions = createExportActions(window, store, messages);
        window.addActions(actions);
        offerOnGridMenu(window, actions);

        auto* action = window.findChild<QAction*>(name);
        QVERIFY(action);
        QCOMPARE(action->text(), text);
        QCOMPARE(action->shortcut(), shortcut);
        QVERIFY(window.actions().contains(action));
        QVERIFY(grid->actions().contains(action));
        QCOMPARE(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
    }

    // A grid that builds its own menu keeps it.
    void ownGridMenuStays() {
        RecordingMessages messages;
        const PlanStore store(QDir::tempPath(), messages);
        QWidget window;
        auto* grid = new QTableView(&window);
        grid->setObjectName(QStringLiteral("stgClient"));
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        offerOnGridMenu(window, createExportActions(window, store, messages));
        QCOMPARE(grid->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(grid->actions().size(), 3);
    }
};

QTEST_MAIN(TestExportActions)
#include "tst_exportactions.moc"
