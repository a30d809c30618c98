/*
 * Checks the About window through the texts, sizes and clicks a user would meet, finding its
 * controls by object name. Each test hands the window an AboutSources that points to a meminfo
 * file in a temporary folder and to a link opener that writes into a list, so the results do not
 * depend on the machine's memory or browser. The file, the list and the default locale are shared
 * state, set anew before each test. Tests of the modal opening must queue their checks first,
 * because showModal returns only after the window has closed.
 */
#include "aboutwindow.h"
#include "findcontrol.h"
#include "testfiles.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace korvelund;
using namespace korvelund::test;

class TestAboutWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each test function, and for a data-driven one around
    // each row.
    void init();
    void cleanup();

    void captionAfterOpening();
    void okClosesAccepted();
    void versionLine_data();
    void versionLine();
    void memoryFigures_data();
    void memoryFigures();
    void unreadableMemoryKeepsZero();
    void freshFiguresOnEachOpening();
    void linkOpensAddressWithHome();
    void longAddressIsCut();
    void layoutKeepsItsSizes();

private:
    void writeMeminfo(quint64 totalKb, quint64 availableKb);
    AboutSources fixedSources();

    QTemporaryDir m_dir;
    QString m_meminfoPath;
    // Addresses handed to the link opener since the last init, in order of the clicks.
    QStringList m_opened;
};

// The file must be written before a window is built from fixedSources. The American locale fixes
// the thousands separator, which would otherwise follow the machine's settings.
void TestAboutWindow::init() {
    QVERIFY(m_dir.isValid());
    m_meminfoPath = m_dir.filePath(QStringLiteral("meminfo"));
    m_opened.clear();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    writeMeminfo(16777216, 10569646);
}

// The default locale is global to the process, so a row that set the German one must not leave it
// behind.
void TestAboutWindow::cleanup() {
    QLocale::setDefault(QLocale::c());
}

// Takes kB, the unit of the file itself. MemFree is a token 1 kB, so a window that used it in
// place of MemAvailable would show plainly wrong figures.
void TestAboutWindow::writeMeminfo(quint64 totalKb, quint64 availableKb) {
    QVERIFY(writeBytes(m_meminfoPath,
                       QStringLiteral("MemTotal: %1 kB\nMemFree: 1 kB\nMemAvailable: %2 kB\n")
                           .arg(totalKb)
                           .arg(availableKb)
                           .toLatin1()));
}

// Fixed memory figures and a link opener that only records, so no browser starts.
AboutSources TestAboutWindow::fixedSources() {
    AboutSources sources;
    sources.meminfoPath = m_meminfoPath;
    // Captures this, so the sources and any window using them must not outlive the test object.
    sources.openUrl = [this](const QString& address) {
        m_opened << address;
        return false;
    };
    return sources;
}

// Runs `whileOpen` on the modal About window once it is shown, then closes it.
static void whenModalShown(const std::function<void(AboutWindow*)>& whileOpen) {
    // The zero timer fires only once an event loop runs, which here is the one inside showModal;
    // so this is called before showModal. The callback is copied into the timer's lambda because
    // this function has returned by then.
    QTimer::singleShot(0, [whileOpen] {
        auto* dlg = qobject_cast<AboutWindow*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        whileOpen(dlg);
        // Ends the modal loop; without it showModal would wait for a user.
        dlg->reject();
    });
}

// The values are copied out while the window is open and compared afterwards, when the window no
// longer exists.
void TestAboutWindow::captionAfterOpening() {
    QString caption;
    bool modal = false;
    whenModalShown([&](AboutWindow* dlg) {
        caption = dlg->windowTitle();
        modal = dlg->isModal();
    });
    AboutWindow::showModal(nullptr, fixedSources());

    QCOMPARE(caption, QStringLiteral("About Korvelund"));
    QVERIFY(modal);
    QVERIFY(!QApplication::activeModalWidget());
    // The window is released when showModal returns.
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<AboutWindow*>(widget));
}

void TestAboutWindow::okClosesAccepted() {
    AboutWindow dlg(nullptr, fixedSources());
    // A window built directly bears the short title; "About Korvelund" is seen only on the way
    // through showModal.
    QCOMPARE(dlg.windowTitle(), QStringLiteral("About"));
    QCOMPARE(findControl<QPushButton>(dlg, "BitBtn1")->text(), QStringLiteral("Ok"));
    // Queued before exec(), which blocks until the click is handled. With dlg as context object,
    // the timer is dropped if the dialog goes first.
    QTimer::singleShot(0, &dlg, [&dlg] {
        QTest::mouseClick(findControl<QPushButton>(dlg, "BitBtn1"), Qt::LeftButton);
    });
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
}

// Only the value under "FileVersion" reaches the line. When that key is missing, whether the
// record is empty or holds other keys, "<>" stands in its place.
void TestAboutWindow::versionLine_data() {
    QTest::addColumn<VersionRecord>("record");
    QTest::addColumn<QString>("expected");

    // EXPECTED_VERSION has to be a string literal macro, as it is joined to the literal before it
    // at compile time.
    QTest::newRow("this build") << buildVersionRecord()
                                << QStringLiteral("© 2026 Korvelund; V" EXPECTED_VERSION);
    QTest::newRow("no version record")
        << VersionRecord() << QStringLiteral("© 2026 Korvelund; V<>");
    QTest::newRow("other values only")
        << VersionRecord{{QStringLiteral("ProductVersion"), QStringLiteral("9.9")}}
        << QStringLiteral("© 2026 Korvelund; V<>");
    QTest::newRow("four-part version")
        << VersionRecord{{QStringLiteral("FileVersion"), QStringLiteral("0.0.1.1")}}
        << QStringLiteral("© 2026 Korvelund; V0.0.1.1");
}

void TestAboutWindow::versionLine() {
    QFETCH(VersionRecord, record);
    AboutSources sources = fixedSources();
    sources.versionRecord = record;
    AboutWindow dlg(nullptr, sources);
    QTEST(findControl<QLabel>(dlg, "Label2")->text(), "expected");
    QCOMPARE(findControl<QLabel>(dlg, "lblUser")->text(), QStringLiteral("Free Version"));
}

// The percentage is the share of memory in use, while the last figure is the memory still
// available.
void TestAboutWindow::memoryFigures_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<quint64>("totalKb");
    QTest::addColumn<quint64>("availableKb");
    QTest::addColumn<QString>("physMem");
    QTest::addColumn<QString>("freeRes");
    QTest::addColumn<QString>("freeForApp");

    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    // In use are 16777216 - 10569646 = 6207570 kB, just over 37 % of the total. One kB more
    // available would bring it just under 37 %, so this row also catches small slips in the
    // arithmetic.
    QTest::newRow("de_DE") << german << quint64(16777216) << quint64(10569646)
                           << QStringLiteral("16.777.216 KB") << QStringLiteral("37 %")
                           << QStringLiteral("10.569.646 KB");
    QTest::newRow("en_US") << american << quint64(16777216) << quint64(10569646)
                           << QStringLiteral("16,777,216 KB") << QStringLiteral("37 %")
                           << QStringLiteral("10,569,646 KB");
    QTest::newRow("small, no separator")
        << german << quint64(999) << quint64(999) << QStringLiteral("999 KB")
        << QStringLiteral("0 %") << QStringLiteral("999 KB");
    // The other end of the range: nothing available means 100 % in use, and the zero keeps its
    // unit.
    QTest::newRow("full") << american << quint64(1000) << quint64(0) << QStringLiteral("1,000 KB")
                          << QStringLiteral("100 %") << QStringLiteral("0 KB");
}

void TestAboutWindow::memoryFigures() {
    QFETCH(QLocale, locale);
    QFETCH(quint64, totalKb);
    QFETCH(quint64, availableKb);
    // Both the locale and the file must be set before the window is built, since its labels are
    // read straight after construction.
    QLocale::setDefault(locale);
    writeMeminfo(totalKb, availableKb);

    AboutWindow dlg(nullptr, fixedSources());
    QTEST(findControl<QLabel>(dlg, "PhysMem")->text(), "physMem");
    QTEST(findControl<QLabel>(dlg, "FreeRes")->text(), "freeRes");
    QTEST(findControl<QLabel>(dlg, "lblFreeForApp")->text(), "freeForApp");
}

// A bare "0" without "KB" or "%" tells unread figures from a measured zero, which reads "0 KB".
void TestAboutWindow::unreadableMemoryKeepsZero() {
    AboutSources sources = fixedSources();
    sources.meminfoPath = m_dir.filePath(QStringLiteral("absent"));
    AboutWindow dlg(nullptr, sources);
    QCOMPARE(findControl<QLabel>(dlg, "PhysMem")->text(), QStringLiteral("0"));
    QCOMPARE(findControl<QLabel>(dlg, "FreeRes")->text(), QStringLiteral("0"));
    QCOMPARE(findControl<QLabel>(dlg, "lblFreeForApp")->text(), QStringLiteral("0"));
}

// The same sources object serves both openings and only the file behind its path changes, so
// figures kept from the first opening would show up in the second.
void TestAboutWindow::freshFiguresOnEachOpening() {
    const AboutSources sources = fixedSources();
    QStringList seen;
    const auto record = [&seen](AboutWindow* dlg) {
        seen << findControl<QLabel>(*dlg, "PhysMem")->text() + QLatin1Char('|') +
                    findControl<QLabel>(*dlg, "FreeRes")->text() + QLatin1Char('|') +
                    findControl<QLabel>(*dlg, "lblFreeForApp")->text();
    };

    whenModalShown(record);
    AboutWindow::showModal(nullptr, sources);
    writeMeminfo(8000000, 2000000);
    whenModalShown(record);
    AboutWindow::showModal(nullptr, sources);

    // Second opening: 6000000 of 8000000 kB are in use, which is 75 %.
    QCOMPARE(seen, QStringList({QStringLiteral("16,777,216 KB|37 %|10,569,646 KB"),
                                QStringLiteral("8,000,000 KB|75 %|2,000,000 KB")}));
}

void TestAboutWindow::linkOpensAddressWithHome() {
    AboutWindow dlg(nullptr, fixedSources());
    QCOMPARE(findControl<QLabel>(dlg, "lblBrimtal")->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(findControl<QLabel>(dlg, "lblBrimtal")->font().bold());
    QVERIFY(findControl<QLabel>(dlg, "lblBrimtal")->font().underline());

    dlg.show();
    // The simulated clicks go to a window that is really on screen, so wait until it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::mouseClick(findControl<QLabel>(dlg, "lblBrimtal"), Qt::LeftButton);
    QCOMPARE(m_opened, QStringList{QStringLiteral("https://korvelund.example?GHome")});

    // A right click is no click on the link.
    QTest::mouseClick(findControl<QLabel>(dlg, "lblBrimtal"), Qt::RightButton);
    QCOMPARE(m_opened.size(), 1);
}

// The address has 8 + 300 characters and the suffix 6 more, 314 in all. The cut to 255 comes after
// the suffix is added, so what remains is the 8 characters and 247 letters, with no suffix left.
// The handler is called directly, so the window need not be shown.
void TestAboutWindow::longAddressIsCut() {
    AboutWindow dlg(nullptr, fixedSources());
    const QString address = QStringLiteral("https://") + QString(300, QLatin1Char('a'));
    findControl<QLabel>(dlg, "lblBrimtal")->setText(address);
    dlg.lblBrimtalClick();
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.first(), (address + QStringLiteral("?GHome")).left(255));
}

void TestAboutWindow::layoutKeepsItsSizes() {
    AboutWindow dlg(nullptr, fixedSources());
    QCOMPARE(dlg.size(), QSize(505, 216));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    // The panel leaves a margin of 2 on three sides: 2 + 501 + 2 = 505 across, and 182 + 32 + 2 =
    // 216 down.
    QCOMPARE(findControl<QFrame>(dlg, "Panel2")->geometry(), QRect(2, 182, 501, 32));
    QCOMPARE(findControl<QFrame>(dlg, "Panel4")->size(), QSize(499, 178));
    QCOMPARE(findControl<QLabel>(dlg, "Image1")->size(), QSize(32, 32));
    QVERIFY(!findControl<QLabel>(dlg, "Image1")->pixmap().isNull());
    // The link and its caption stay inside their panel and do not overlap.
    QVERIFY(findControl<QLabel>(dlg, "lblBrimtal")->geometry().right() <
            findControl<QFrame>(dlg, "Panel2")->width());
    QVERIFY(findControl<QLabel>(dlg, "lblVisit")->geometry().right() <
            findControl<QLabel>(dlg, "lblBrimtal")->x());
    QVERIFY(findControl<QLabel>(dlg, "lblVisit")->x() >
            findControl<QPushButton>(dlg, "BitBtn1")->geometry().right());
    // Every control is found under its own name.
    for (const char* name : {"Panel1", "Panel2", "BitBtn1", "lblVisit", "lblBrimtal", "Panel3",
                             "Panel4", "Image1", "Label1", "Label5", "Label2", "lblUser", "Bevel1",
                             "Label3", "PhysMem", "Label4", "FreeRes", "Label6", "lblFreeForApp"})
        QVERIFY2(dlg.findChild<QWidget*>(QString::fromLatin1(name)), name);
}

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"
