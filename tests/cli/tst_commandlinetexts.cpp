// What the command line understands and what it says about a wrong call:
// German sentences of its own (the parser's are English), files for the
// window to offer, options that only the window takes.
#include "commandline.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

using namespace korvelund;

namespace {

CommandLine parsed(const QStringList& arguments) {
    // parseCommandLine() expects the full list with the program's name first, as
    // QCoreApplication::arguments() gives it. The tests pass just what follows the name.
    return parseCommandLine(QStringList{QStringLiteral("korvelund")} + arguments);
}

// The parser's own English, as it would show through.
const QRegularExpression ParserEnglish(QStringLiteral(
    "\\b(Missing|Unexpected|Unknown|value|option|after|Usage|Options|Arguments)\\b"));

} // namespace

// Each test hands a list of arguments to the parser and looks at the CommandLine it returns: its
// mode, the error text, the files and the start flags. Nothing is opened, imported or exported.
class TestCommandLineTexts : public QObject {
    Q_OBJECT

private slots:
    void faultsInGerman_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        // The message names the option and, in brackets, the placeholder for its value, which
        // differs from option to option: DATEI here, N for --limit.
        QTest::newRow("a value missing at the end")
            << QStringList{QStringLiteral("--export")}
            << QStringLiteral("Bei --export fehlt der Wert (DATEI); --help zeigt alle Optionen.");
        // A long name after one dash is read as that long option, not as a row of short ones, and
        // the message spells it with two dashes. --config-dir has its value, so the fault lies
        // with the last argument.
        QTest::newRow("a single dash")
            << QStringList{QStringLiteral("--config-dir"), QStringLiteral("/tmp"),
                           QStringLiteral("-limit")}
            << QStringLiteral("Bei --limit fehlt der Wert (N); --help zeigt alle Optionen.");
        QTest::newRow("a value for an option that takes none")
            << QStringList{QStringLiteral("--history=3")}
            << QStringLiteral("--history nimmt keinen Wert, erhielt aber „3“; --help zeigt alle "
                              "Optionen.");
        // The user typed -v, but the message gives the long name, --version.
        QTest::newRow("the short name of one")
            << QStringList{QStringLiteral("-v=2")}
            << QStringLiteral("--version nimmt keinen Wert, erhielt aber „2“; --help zeigt alle "
                              "Optionen.");
        // An unknown name is quoted as typed but without its dashes.
        QTest::newRow("unknown") << QStringList{QStringLiteral("--exprot")}
                                 << QStringLiteral("Unbekannte Option „exprot“; --help zeigt alle "
                                                   "Optionen.");
        // An argument that is no option is taken as a file for the window, and its ending decides
        // whether it is accepted.
        QTest::newRow("a file the window cannot import")
            << QStringList{QStringLiteral("plan.pdf")}
            << QStringLiteral("Unerwartetes Argument „plan.pdf“: nur eine Tabelle (.csv) oder ein "
                              "Kalender (.ics) wird geöffnet; --help zeigt alle Optionen.");
        // The .csv file would be accepted by itself; the fault is the combination with an option
        // that runs without the window.
        QTest::newRow("a file with the export")
            << QStringList{QStringLiteral("a.csv"), QStringLiteral("--export"),
                           QStringLiteral("b.pdf")}
            << QStringLiteral("Eine Datei zum Einlesen im Fenster gilt nur für das Fenster, nicht "
                              "zusammen mit --export, --import-csv, --import-ics oder --history.");
        QTest::newRow("--new-order with an import")
            << QStringList{QStringLiteral("--new-order"), QStringLiteral("--import-ics"),
                           QStringLiteral("a.ics")}
            << QStringLiteral("--new-order gilt nur für das Fenster, nicht zusammen mit --export, "
                              "--import-csv, --import-ics oder --history.");
        // Both rows that use this pass --server with a value, so the fault reported is the clash
        // of the other two options.
        const QString server = QStringLiteral("host=s dbname=k user=u");
        QTest::newRow("--import-files with --import-ics")
            << QStringList{QStringLiteral("--server"), server, QStringLiteral("--import-files"),
                           QStringLiteral("--import-ics"), QStringLiteral("a.ics")}
            << QStringLiteral("--import-files gilt nicht zusammen mit --import-ics.");
        QTest::newRow("--shared-plan with --import-files")
            << QStringList{QStringLiteral("--server"), server, QStringLiteral("--shared-plan"),
                           QStringLiteral("--import-files")}
            << QStringLiteral("--shared-plan gilt nur für das Fenster, nicht zusammen mit "
                              "--import-files.");
        QTest::newRow("both imports")
            << QStringList{QStringLiteral("--import-csv"), QStringLiteral("a.csv"),
                           QStringLiteral("--import-ics"), QStringLiteral("a.ics")}
            << QStringLiteral("--import-csv und --import-ics gelten nicht zusammen.");
    }
    void faultsInGerman() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        const CommandLine command = parsed(arguments);
        // A wrong call is reported through the mode and the error text of the result.
        QCOMPARE(command.mode, CommandLine::Mode::Error);
        QCOMPARE(command.error, error);
        // After the exact comparison this guards the expected texts themselves, should an English
        // word slip into a row. The pattern is case-sensitive and matches whole words, so the
        // German "Option", "Optionen" and "Argument" pass, while "option" or "Arguments" would
        // not.
        QVERIFY2(!ParserEnglish.match(command.error).hasMatch(), qPrintable(command.error));
    }

    // Files for the window, each made absolute; the start actions.
    void theWindowsRequests() {
        // The ending is matched in any case, as .CSV shows. One path is relative and one absolute,
        // to cover both ways into offeredFiles.
        const CommandLine command =
            parsed({QStringLiteral("auftraege.CSV"), QStringLiteral("/tmp/termine.ics"),
                    QStringLiteral("--new-order"), QStringLiteral("--shared-plan")});
        QCOMPARE(command.mode, CommandLine::Mode::Window);
        // The extra brackets around the list are needed: the preprocessor would otherwise split
        // the macro's arguments at the comma between the braces.
        QCOMPARE(command.offeredFiles,
                 (QStringList{QDir::current().absoluteFilePath(QStringLiteral("auftraege.CSV")),
                              QStringLiteral("/tmp/termine.ics")}));
        QVERIFY(command.startNewOrder);
        // --shared-plan is what sets startServerChoice.
        QVERIFY(command.startServerChoice);
        // Without arguments no file is offered and neither start action is set, so the flags above
        // do come from the options.
        const CommandLine plain = parsed({});
        QVERIFY(plain.offeredFiles.isEmpty());
        QVERIFY(!plain.startNewOrder && !plain.startServerChoice);

        const CommandLine ics = parsed({QStringLiteral("--import-ics"), QStringLiteral("a.ics")});
        QCOMPARE(ics.mode, CommandLine::Mode::ImportIcs);
        // The path of an import is kept as typed, unlike the files offered to the window, which
        // are made absolute.
        QCOMPARE(ics.importPath, QStringLiteral("a.ics"));
    }

    // The help's frame is German too, and it names every option.
    void helpIsGerman() {
        const QString help = commandLineHelp();
        QVERIFY(help.startsWith(
            QStringLiteral("Aufruf: korvelund [Optionen] [DATEI.csv|DATEI.ics]\n")));
        QVERIFY(help.contains(QStringLiteral("\nArgumente:\n")));
        // On failure the message is the English word that was found, not the whole help text.
        QVERIFY2(!ParserEnglish.match(help).hasMatch(),
                 qPrintable(ParserEnglish.match(help).captured()));
        // An option that takes a value is searched for together with its placeholder, so a German
        // name for the value is checked as well. The loop variable also serves as the failure
        // message.
        for (const char* option : {"--import-ics <DATEI>", "--new-order", "--shared-plan"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
    }
};

// Parsing needs neither a window nor a display. The arguments this test program is started with go
// to Qt Test and don't mix with the lists under test.
QTEST_GUILESS_MAIN(TestCommandLineTexts)
#include "tst_commandlinetexts.moc"
