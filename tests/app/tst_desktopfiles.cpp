// Files the desktop's way: a spreadsheet or a calendar dropped onto the window
// is offered for import, other drags are left to the widget under them; the
// file dialogs start in the folder last used for their kind of file, also in
// the next window.
#include "dialogfolders.h"
#include "filedialoganswer.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <memory>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QByteArray Csv = "Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe\r\n"
                       "Halle 7;Gezogen;01.03.2027;;3;clRed\r\n";
const QByteArray Ics = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Abgelegt\r\n"
                       "CATEGORIES:Halle 8\r\nDTSTART;VALUE=DATE:20270301\r\nEND:VEVENT\r\n"
                       "END:VCALENDAR\r\n";

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Drags `data` onto `target` and drops it there; whether the drag was taken.
bool dragAndDrop(QWidget* target, std::unique_ptr<QMimeData> data) {
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

std::unique_ptr<QMimeData> filesData(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// The folder the next file dialog of `actionName` opens in; the dialog is
// then cancelled.
QString dialogFolder(WindowFixture& f, const char* actionName) {
    QString folder;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        folder = dialog->directory().absolutePath();
        dialog->reject();
    });
    poll.start();
    f.window->findChild<QAction*>(QString::fromLatin1(actionName))->trigger();
    return folder;
}

bool pickInTheDialog(WindowFixture& f, const char* actionName, const QString& path) {
    bool picked = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        picked = answerFileDialog(*dialog, path);
    });
    poll.start();
    f.window->findChild<QAction*>(QString::fromLatin1(actionName))->trigger();
    return picked;
}

} // namespace

class TestDesktopFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_files;

private slots:
    // Onto the plan or onto a text field: the file is offered, and read
    // when the user says "Einlesen", not when "Abbrechen".
    void aDroppedFileIsOffered_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("label");
        QTest::newRow("a spreadsheet onto the plan")
            << "stgClient"
            << "auftraege.csv" << 0 << "Halle 7|Gezogen (01.03.2027 - 04.03.2027)";
        QTest::newRow("a calendar onto the name field")
            << "edtOrderName"
            << "termine.ics" << 0 << "Halle 8|Abgelegt (01.03.2027 - 02.03.2027)";
        QTest::newRow("declined") << "stgClient"
                                  << "auftraege.csv" << 1 << "";
    }
    void aDroppedFileIsOffered() {
        QFETCH(QString, target);
        QFETCH(QString, file);
        QFETCH(int, answer);
        QFETCH(QString, label);
        const QString path = m_files.filePath(file);
        writeFile(path, file.endsWith(u".ics") ? Ics : Csv);
        WindowFixture f;
        f.start();
        f.messages.answer = answer;
        const QByteArray before = f.ordersBytes();
        QWidget* widget = f.window->findChild<QWidget*>(target);
        if (auto* grid = qobject_cast<PlanGrid*>(widget))
            widget = grid->viewport();

        QVERIFY(dragAndDrop(widget, filesData({path, m_files.filePath(QStringLiteral("x.pdf"))})));
        QTRY_COMPARE(f.messages.questions.size(), 1);
        QVERIFY2(f.messages.questions[0].contains(path), qPrintable(f.messages.questions[0]));
        QCOMPARE(f.messages.offeredAnswers[0],
                 (QStringList{QStringLiteral("Einlesen"), QStringLiteral("Abbrechen")}));
        if (label.isEmpty()) {
            QCOMPARE(f.ordersBytes(), before);
        } else {
            QVERIFY2(f.ordersBytes().contains(label.toUtf8()), f.ordersBytes().left(400));
            QVERIFY2(f.messages.errors.isEmpty(), qPrintable(f.messages.errors.join(u'\n')));
        }
        if (target == u"edtOrderName") // the field did not take the file's name as text
            QCOMPARE(f.controls->edtOrderName->text().contains(file), false);
    }

    // A drag of other things goes on as before: text into a field, a PDF
    // nowhere.
    void otherDragsAreLeftAlone() {
        WindowFixture f;
        f.start();
        auto text = std::make_unique<QMimeData>();
        text->setText(QStringLiteral("Eingefügt"));
        QLineEdit* name = f.controls->edtOrderName;
        name->clear();
        QVERIFY(dragAndDrop(name, std::move(text)));
        QCOMPARE(name->text(), QStringLiteral("Eingefügt"));
        QVERIFY(!dragAndDrop(f.grid().viewport(),
                             filesData({m_files.filePath(QStringLiteral("plan.pdf"))})));
        QTest::qWait(50);
        QVERIFY(f.messages.questions.isEmpty());
    }

    // The folder kept per kind of file, in ORDNER.INI; INIFILE.INI untouched.
    void foldersAreKeptPerKind() {
        QTemporaryDir config;
        const QString csvFolder = m_files.filePath(QStringLiteral("Tabellen"));
        const QString pdfFolder = m_files.filePath(QStringLiteral("Plan ä"));
        QVERIFY(QDir().mkpath(csvFolder) && QDir().mkpath(pdfFolder));
        const DialogFolders folders(config.path());
        const QString fallback = folders.folderFor(QStringLiteral("csv"));
        QVERIFY(QFileInfo(fallback).isDir());
        folders.remember(QStringLiteral("csv"), csvFolder + QStringLiteral("/a.csv"));
        folders.remember(QStringLiteral("pdf"), pdfFolder + QStringLiteral("/plan.pdf"));

        const DialogFolders again(config.path()); // as after a restart
        QCOMPARE(again.folderFor(QStringLiteral("csv")), csvFolder);
        QCOMPARE(again.folderFor(QStringLiteral("pdf")), pdfFolder);
        QCOMPARE(again.folderFor(QStringLiteral("ics")), fallback);
        QCOMPARE(QDir(config.path()).entryList(QDir::Files),
                 QStringList{DialogFolders::fileName()});
        QVERIFY(QDir(pdfFolder).removeRecursively());
        QCOMPARE(again.folderFor(QStringLiteral("pdf")), fallback);
    }

    // In the window: the import's folder is the next spreadsheet dialog's,
    // also in a window started later; a calendar's dialog keeps its own.
    void theWindowsDialogsStartWhereTheLastEnded() {
        const QString folder = m_files.filePath(QStringLiteral("Importe"));
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + QStringLiteral("/auftraege.csv"), Csv);
        QString calendarFolder;
        {
            WindowFixture f;
            f.start();
            calendarFolder = dialogFolder(f, "actImportCalendar");
            QVERIFY(pickInTheDialog(f, "actImportCsv", folder + QStringLiteral("/auftraege.csv")));
            QVERIFY(f.ordersBytes().contains("Gezogen"));
            QCOMPARE(dialogFolder(f, "actExportCsv"), folder);
            QVERIFY(!f.settingsBytes().contains(folder.toUtf8()));
            // The next window, on the same plan folder.
            f.window.reset();
            f.start();
            QCOMPARE(dialogFolder(f, "actImportCsv"), folder);
            QCOMPARE(dialogFolder(f, "actImportCalendar"), calendarFolder);
        }
        QVERIFY(calendarFolder != folder);
    }
};

QTEST_MAIN(TestDesktopFiles)
#include "tst_desktopfiles.moc"
