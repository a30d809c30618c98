// The export and print commands as the window offers them.
#include "calendarfile.h"
#include "exportactions.h"
#include "planpersistence.h"
#include "planstore.h"
#include "recordingmessages.h"

#include <QAction>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// A plan kept elsewhere under a name of its own; nothing else is asked of it.
class NamedPersistence : public PlanPersistence {
public:
    explicit NamedPersistence(QString name)
        : m_name(std::move(name)) {}
    SettingsRead readSettings() override { return {}; }
    bool hasOrders() const override { return true; }
    OrdersRead loadOrders(const PlanTable&) override { return {}; }
    Outcome save(const PlanDocument&, const PlanChanges&) override { return {}; }
    RollDone roll(const PlanDocument&, QDate) override { return {}; }
    bool isReadOnly() const override { return false; }
    bool keepsBaseDate() const override { return true; }
    QString planName() const override { return m_name; }
    CalendarStore& calendarStore() override { return m_calendar; }

private:
    QString m_name;
    CalendarFile m_calendar{QString()};
};

} // namespace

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
        QTest::newRow("calendar") << QStringLiteral("actExportCalendar")
                                  << QStringLiteral("Als iCalendar exportieren…") << QKeySequence();
        QTest::newRow("spreadsheet") << QStringLiteral("actExportCsv")
                                     << QStringLiteral("Als CSV exportieren…") << QKeySequence();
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

    // The window's exports name the server plan, or "Plan" for the files.
    void captionNamesThePlan() {
        PlanStore store(QDir::tempPath());
        const QDateTime now(QDate(2026, 3, 15), QTime(14, 5));
        QCOMPARE(exportCaption(store, now).planName, QStringLiteral("Plan"));
        QCOMPARE(exportCaption(store, now).exportedAt, now);
        NamedPersistence server(QStringLiteral("Halle 2"));
        store.setPersistence(&server);
        QCOMPARE(exportCaption(store, now).planName, QStringLiteral("Halle 2"));
        store.setPersistence(nullptr);
    }
};

QTEST_MAIN(TestExportActions)
#include "tst_exportactions.moc"
