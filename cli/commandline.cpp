/*
 * Turns the program's arguments into a CommandLine, or into one of mode Error with a German
 * message for the first fault found. Options describes the switches once, and parsing, fault
 * messages and the help text all draw on it. parseCommandLine lets the Qt parser split the
 * arguments, then refuses options that do not go together, and reads the values of an export only
 * after that. Nothing is opened or written while parsing. chosenServer is a later step that lays
 * the server and plan of the command line over the remembered choice.
 */
#include "commandline.h"

#include "datetext.h"
#include "exporterror.h"
#include "planexport.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace korvelund {

namespace {

// Each member both declares a switch and serves as the key to ask the parser for it, so the names
// are spelled once. A switch with a value name, the last argument such as DATEI, takes a value;
// one without is a plain flag. parserFault tells the two apart by the same value name.
struct Options {
    // The long name stands last because parserFault shows the last name behind two dashes.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Zeigt diese Hilfe.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Zeigt die Version des Programms.")};
    QCommandLineOption exportFile{
        QStringLiteral("export"),
        QStringLiteral("Schreibt den Plan ohne Fenster in DATEI; die Endung bestimmt das "
                       "Format: .pdf, .png, .ics (Kalender) oder .csv (Tabelle)."),
        QStringLiteral("DATEI")};
    QCommandLineOption importCsv{
        QStringLiteral("import-csv"),
        QStringLiteral("Fügt die Aufträge der Tabelle DATEI (CSV, wie --export sie schreibt) "
                       "ohne Fenster in die obersten freien Zeilen des Plans ein: alle oder "
                       "keinen. Eine Zeile mit der Nr. eines Auftrags des Plans ändert "
                       "stattdessen diesen Auftrag."),
        QStringLiteral("DATEI")};
    QCommandLineOption importIcs{
        QStringLiteral("import-ics"),
        QStringLiteral("Liest die Termine des Kalenders DATEI (iCalendar) ohne Fenster als "
                       "Aufträge ein: Gruppe aus CATEGORIES, Name aus SUMMARY, Farbe aus COLOR; "
                       "ein Termin, den Korvelund geschrieben hat, ändert seinen Auftrag. Alle "
                       "oder keinen."),
        QStringLiteral("DATEI")};
    QCommandLineOption from{QStringLiteral("from"),
                            QStringLiteral("Erster Tag des Exports (TT.MM.JJJJ oder JJJJ-MM-TT)."),
                            QStringLiteral("DATUM")};
    QCommandLineOption to{QStringLiteral("to"),
                          QStringLiteral("Letzter Tag des Exports (TT.MM.JJJJ oder JJJJ-MM-TT)."),
                          QStringLiteral("DATUM")};
    QCommandLineOption paper{QStringLiteral("paper"),
                             QStringLiteral("Papierformat des PDF: A4 (Standard) oder A3, quer."),
                             QStringLiteral("FORMAT")};
    // The limits come from the constants that parseCommandLine checks against, so help and check
    // agree.
    QCommandLineOption width{QStringLiteral("width"),
                             QStringLiteral("Breite des PNG in Pixeln (%1 bis %2).")
                                 .arg(MinImageWidth)
                                 .arg(MaxImageWidth),
                             QStringLiteral("PIXEL")};
    QCommandLineOption archive{
        QStringLiteral("archive"),
        QStringLiteral("Schreibt mit --export die archivierten Aufträge statt der Aufträge des "
                       "Plans (nur als .csv).")};
    QCommandLineOption configDir{
        QStringLiteral("config-dir"),
        QStringLiteral("Ordner mit ORDERS.TXT und INIFILE.INI statt des üblichen Ordners."),
        QStringLiteral("ORDNER")};

    QCommandLineOption server{
        QStringLiteral("server"),
        QStringLiteral("Der gemeinsame Plan auf einem PostgreSQL-Server, als libpq-Verbindung "
                       "(\"host=… dbname=… user=…\"; das Passwort aus ~/.pgpass oder "
                       "PGPASSWORD). Wird in SERVER.INI gemerkt."),
        QStringLiteral("VERBINDUNG")};
    // The default named here is set by chosenServer, and only when --server is given; without it
    // the remembered plan name stays.
    QCommandLineOption plan{QStringLiteral("plan"),
                            QStringLiteral("Name des Plans auf dem Server (Standard: Plan)."),
                            QStringLiteral("NAME")};
    QCommandLineOption importFiles{
        QStringLiteral("import-files"),
        QStringLiteral("Kopiert den Plan aus den lokalen Dateien (Aufträge mit Nummern, "
                       "Einstellungen, Kalender) in einen leeren Plan auf dem Server, ohne "
                       "Fenster.")};
    QCommandLineOption history{
        QStringLiteral("history"),
        QStringLiteral("Zeigt den Verlauf des Plans auf dem Server, neueste Änderung zuerst: "
                       "Zeit, Benutzer, PC, Zeilen und Änderung, durch Tabulatoren getrennt.")};
    QCommandLineOption limit{QStringLiteral("limit"),
                             QStringLiteral("Höchstens N Einträge des Verlaufs (Standard: 100)."),
                             QStringLiteral("N")};
    QCommandLineOption newOrder{
        QStringLiteral("new-order"),
        QStringLiteral("Öffnet das Fenster gleich mit „Neuer Auftrag“ (wie Strg+N).")};
    QCommandLineOption sharedPlan{
        QStringLiteral("shared-plan"),
        QStringLiteral("Öffnet das Fenster gleich mit „Gemeinsamer Plan…“, der Wahl des "
                       "Servers.")};

    // The program's own options (not Qt's), for the parser's faults.
    QList<const QCommandLineOption*> own() const {
        // addTo and parserFault both walk this list: a member left out would be refused as
        // unknown. The pointers lead into this object and are valid only while it lives.
        return {&help, &version,     &exportFile, &importCsv, &importIcs, &from,
                &to,   &paper,       &width,      &archive,   &configDir, &server,
                &plan, &importFiles, &history,    &limit,     &newOrder,  &sharedPlan};
    }

    // Qt's own options ("-platform offscreen", "-style Fusion"): accepted here
    // and left in the arguments for the application object.
    QList<QCommandLineOption> qtOptions() const {
        QList<QCommandLineOption> result;
        // These take a value, so the parser must swallow the next argument. Otherwise the
        // "offscreen" of "-platform offscreen" would count as a file to open and be refused for
        // its ending.
        for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                                 "qwindowgeometry", "qwindowicon", "qwindowtitle", "style",
                                 "stylesheet", "session", "display", "geometry", "name", "title"})
            result.append(
                QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
        // Flags without a value; given a value name, they would swallow the argument behind them.
        for (const char* name : {"reverse", "nograb", "dograb", "sync", "widgetcount"})
            result.append(QCommandLineOption(QString::fromLatin1(name)));
        // By reference, so that the flag reaches the options in the list and not copies.
        for (QCommandLineOption& option : result)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        return result;
    }

    void addTo(QCommandLineParser& parser) const {
        // Qt's options are written with one dash. By default the parser would read "-style" as the
        // short options s, t, y, l and e. As a consequence "-export" works like "--export", and
        // short options cannot be joined: "-hv" is one unknown name.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(
            QStringLiteral("Korvelund – Planer für Aufträge.\n"
                           "Ohne Optionen öffnet sich das Fenster; mit --export wird der Plan "
                           "ohne Fenster als PDF, PNG, Kalender oder Tabelle geschrieben, mit "
                           "--import-csv eine Tabelle von Aufträgen eingelesen, mit "
                           "--import-ics ein Kalender."));
        for (const QCommandLineOption* option : own())
            parser.addOption(*option);
        parser.addOptions(qtOptions());
        // This only feeds the help text. The parser does not check how many files are given or of
        // what type; parseCommandLine looks at the endings.
        parser.addPositionalArgument(
            QStringLiteral("DATEI"),
            QStringLiteral("Eine Tabelle (.csv) oder ein Kalender (.ics): das Fenster öffnet den "
                           "Plan und bietet an, ihre Aufträge einzulesen."),
            QStringLiteral("[DATEI.csv|DATEI.ics]"));
    }
};

// Starts from a fresh CommandLine, so nothing read before the fault, such as a path or a mode,
// reaches the caller.
CommandLine failed(const QString& message) {
    CommandLine command;
    command.mode = CommandLine::Mode::Error;
    command.error = message;
    return command;
}

// What is wrong with arguments the parser refused, in German: the parser's
// own texts are English ("Missing value after '--export'.").
QString parserFault(const QCommandLineParser& parser, const QStringList& arguments,
                    const Options& options) {
    const QString seeHelp = QStringLiteral("; --help zeigt alle Optionen.");
    // Asked first, since the search below knows only the program's own options. Of several unknown
    // names the first is reported.
    if (!parser.unknownOptionNames().isEmpty())
        return QStringLiteral("Unbekannte Option „%1“")
                   .arg(parser.unknownOptionNames().constFirst()) +
               seeHelp;
    // Argument 0 is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Everything behind a bare "--" is a file name, even if it begins with a dash.
        if (argument == u"--")
            break;
        if (!argument.startsWith(u'-'))
            continue;
        // One dash or two, as the parser accepts both for long names.
        QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(u'=');
        // An empty value may mean "--export=" or no equals sign at all, so the tests below look at
        // equals and not at the value. "--width=800" splits into width and 800.
        const QString value = equals >= 0 ? name.mid(equals + 1) : QString();
        if (equals >= 0)
            name.truncate(equals);
        // Qt's own options are not in this list; a "-style" at the end without its value gets the
        // general message at the bottom.
        for (const QCommandLineOption* option : options.own()) {
            if (!option->names().contains(name))
                continue;
            const QString shown = QStringLiteral("--") + option->names().constLast();
            // For example "--archive=ja": a flag with something behind the equals sign.
            if (option->valueName().isEmpty() && equals >= 0)
                return QStringLiteral("%1 nimmt keinen Wert, erhielt aber „%2“").arg(shown, value) +
                       seeHelp;
            // A value can be missing only at the very end, because the parser takes whatever
            // follows as the value. In "--export --from" the file name would be "--from".
            if (!option->valueName().isEmpty() && equals < 0 && i + 1 == arguments.size())
                return QStringLiteral("Bei %1 fehlt der Wert (%2)")
                           .arg(shown, option->valueName()) +
                       seeHelp;
        }
    }
    return QStringLiteral("Ungültiger Aufruf") + seeHelp;
}

// Goes by the last ending alone, in any case: "Plan.CSV" passes, "plan.csv.bak" does not. Whether
// the file exists is not asked here.
bool isOfferedFileType(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"csv" || suffix == u"ics";
}

} // namespace

QDate commandLineDate(const QString& text) {
    // The grammar of the window's date fields, in the German order whatever
    // the locale: a script means the same date on every PC.
    return readDateText(text, DateText::fallback());
}

// The checks run in a fixed order and stop at the first fault, so a call with several faults
// reports one. Where no branch sets a mode, the default of CommandLine stays.
CommandLine parseCommandLine(const QStringList& arguments) {
    const Options options;
    QCommandLineParser parser;
    options.addTo(parser);
    // parse only reports a failure, whereas process would print its own message and end the
    // program.
    if (!parser.parse(arguments))
        return failed(parserFault(parser, arguments, options));

    CommandLine command;
    // Answered before the options are checked against each other: "--help --limit 5" shows the
    // help, although --limit without --history is refused below. An option the parser does not
    // know still fails first.
    if (parser.isSet(options.help)) {
        command.mode = CommandLine::Mode::Help;
        return command;
    }
    if (parser.isSet(options.version)) {
        command.mode = CommandLine::Mode::Version;
        return command;
    }
    // One file with another ending refuses the whole call, even if the others fit.
    for (const QString& file : parser.positionalArguments()) {
        if (!isOfferedFileType(file))
            return failed(QStringLiteral("Unerwartetes Argument „%1“: nur eine Tabelle (.csv) oder "
                                         "ein Kalender (.ics) wird geöffnet; --help zeigt alle "
                                         "Optionen.")
                              .arg(file));
        // Made absolute now, so that the path still means the same file if the working directory
        // changes later.
        command.offeredFiles << QFileInfo(file).absoluteFilePath();
    }
    command.startNewOrder = parser.isSet(options.newOrder);
    command.startServerChoice = parser.isSet(options.sharedPlan);

    command.configDir = parser.value(options.configDir);
    // value gives an empty text both for an absent option and for "--config-dir=". Only isSet
    // tells them apart, and only the second is a fault; --server and --plan below follow the same
    // pattern.
    if (parser.isSet(options.configDir) && command.configDir.isEmpty())
        return failed(QStringLiteral("--config-dir braucht einen Ordner."));

    // Runs of white space shrink to one space and those at the ends go, so a value of blanks alone
    // counts as empty.
    command.server = parser.value(options.server).simplified();
    if (parser.isSet(options.server) && command.server.isEmpty())
        return failed(QStringLiteral("--server braucht eine Verbindung, z. B. "
                                     "\"host=server dbname=korvelund user=werkstatt\"."));
    // Only the ends are trimmed; spaces inside a plan name stay. --plan is accepted without
    // --server, and chosenServer then applies it to the remembered connection.
    command.planName = parser.value(options.plan).trimmed();
    if (parser.isSet(options.plan) && command.planName.isEmpty())
        return failed(QStringLiteral("--plan braucht einen Namen."));
    const bool importFiles = parser.isSet(options.importFiles);
    // The server must stand on the command line itself; a remembered one is not enough to copy a
    // plan to.
    if (importFiles && command.server.isEmpty())
        return failed(QStringLiteral("--import-files gilt nur zusammen mit --server."));

    const bool exporting = parser.isSet(options.exportFile);
    const bool importingCsv = parser.isSet(options.importCsv);
    const bool importingIcs = parser.isSet(options.importIcs);
    const bool importing = importingCsv || importingIcs;
    if (importingCsv && importingIcs)
        return failed(QStringLiteral("--import-csv und --import-ics gelten nicht zusammen."));
    // Reads --import-csv even when nothing is imported, so it may be used only in messages where
    // importing is true.
    const QString importOption =
        importingIcs ? QStringLiteral("--import-ics") : QStringLiteral("--import-csv");
    if (exporting && importing)
        return failed(QStringLiteral("--export und %1 gelten nicht zusammen.").arg(importOption));
    // These ask for something in the window and so exclude each mode that runs without one. A
    // plain call is not windowOnly, though it opens the window as well.
    const bool windowOnly =
        !command.offeredFiles.isEmpty() || command.startNewOrder || command.startServerChoice;
    if (windowOnly) {
        // With several of them given, the message names one: a file before --new-order, and that
        // before --shared-plan.
        const QString what = !command.offeredFiles.isEmpty()
                                 ? QStringLiteral("Eine Datei zum Einlesen im Fenster")
                             : command.startNewOrder ? QStringLiteral("--new-order")
                                                     : QStringLiteral("--shared-plan");
        if (exporting || importing || parser.isSet(options.history))
            return failed(QStringLiteral("%1 gilt nur für das Fenster, nicht zusammen mit "
                                         "--export, --import-csv, --import-ics oder --history.")
                              .arg(what));
        if (importFiles)
            return failed(
                QStringLiteral("%1 gilt nur für das Fenster, nicht zusammen mit --import-files.")
                    .arg(what));
    }
    if (parser.isSet(options.limit) && !parser.isSet(options.history))
        return failed(QStringLiteral("--limit gilt nur zusammen mit --history."));
    if (parser.isSet(options.history)) {
        if (exporting || importing || importFiles)
            return failed(QStringLiteral("--history gilt nicht zusammen mit --export, "
                                         "--import-csv, --import-ics oder --import-files."));
        // No return here: the options that belong to --export are still to be refused further
        // down. A history call leaves at the test for exporting.
        command.mode = CommandLine::Mode::History;
        if (parser.isSet(options.limit)) {
            bool ok = false;
            command.historyLimit = parser.value(options.limit).toInt(&ok);
            // ok catches text that is no number, such as "abc"; the bounds catch 0 and values too
            // large. Both ends of the range are allowed.
            if (!ok || command.historyLimit < 1 || command.historyLimit > MaxHistoryLimit)
                return failed(QStringLiteral("Ungültige Anzahl „%1“ bei --limit: erlaubt sind 1 "
                                             "bis %2.")
                                  .arg(parser.value(options.limit))
                                  .arg(MaxHistoryLimit));
        }
    }
    if (exporting && importFiles)
        return failed(QStringLiteral("--import-files gilt nicht zusammen mit --export."));
    if (importing && importFiles)
        return failed(
            QStringLiteral("--import-files gilt nicht zusammen mit %1.").arg(importOption));
    // Needed before the returns below, or these options would be silently ignored by an import,
    // the history or the window.
    for (const QCommandLineOption* option :
         {&options.from, &options.to, &options.paper, &options.width, &options.archive}) {
        if (!exporting && parser.isSet(*option))
            return failed(QStringLiteral("--%1 gilt nur zusammen mit --export.")
                              .arg(option->names().constFirst()));
    }
    // The checks above leave --import-files alone with the server, the plan name and the config
    // folder, so nothing more has to be read.
    if (importFiles) {
        command.mode = CommandLine::Mode::ImportFiles;
        return command;
    }
    if (importing) {
        command.mode = importingIcs ? CommandLine::Mode::ImportIcs : CommandLine::Mode::ImportCsv;
        // The path stays as typed, unlike the files offered to the window. Exactly one of the two
        // import options is set here.
        command.importPath = parser.value(importingIcs ? options.importIcs : options.importCsv);
        if (command.importPath.isEmpty())
            return failed(QStringLiteral("%1 braucht einen Dateinamen.").arg(importOption));
        return command;
    }
    // The window and the history both end here; from this point on everything belongs to an
    // export.
    if (!exporting)
        return command;

    command.mode = CommandLine::Mode::Export;
    command.exportPath = parser.value(options.exportFile);
    if (command.exportPath.isEmpty())
        return failed(QStringLiteral("--export braucht einen Dateinamen."));
    command.archive = parser.isSet(options.archive);
    // Only the archive ties the ending to one format here. The case does not matter, so
    // "archiv.CSV" is accepted.
    if (command.archive && QFileInfo(command.exportPath).suffix().toLower() != u"csv")
        return failed(QStringLiteral("--archive gilt nur für eine Tabelle (.csv)."));
    // Pairs each option with the field it fills, so both dates share one check and one message.
    for (auto [option, date] :
         {std::pair{&options.from, &command.from}, std::pair{&options.to, &command.to}}) {
        // An absent option leaves its field untouched, so one of the two dates may be given alone.
        if (!parser.isSet(*option))
            continue;
        const QString text = parser.value(*option);
        *date = commandLineDate(text);
        if (!date->isValid())
            return failed(QStringLiteral("Ungültiges Datum „%1“ bei --%2: erwartet TT.MM.JJJJ "
                                         "oder JJJJ-MM-TT.")
                              .arg(text, option->names().constFirst()));
    }
    if (parser.isSet(options.paper)) {
        // Upper case for the comparison only, so "a3" is accepted; the message quotes the value as
        // it was typed.
        const QString paper = parser.value(options.paper).toUpper();
        if (paper == u"A4")
            command.paper = PaperSize::A4;
        else if (paper == u"A3")
            command.paper = PaperSize::A3;
        else
            return failed(QStringLiteral("Unbekanntes Papierformat „%1“: erlaubt sind A4 und A3.")
                              .arg(parser.value(options.paper)));
    }
    if (parser.isSet(options.width)) {
        bool ok = false;
        command.imageWidth = parser.value(options.width).toInt(&ok);
        // "800px" fails through ok, a plain number through the bounds. The rejected number is
        // already in command, but failed returns a new object without it.
        if (!ok || command.imageWidth < MinImageWidth || command.imageWidth > MaxImageWidth)
            return failed(QStringLiteral("Ungültige Bildbreite „%1“: erlaubt sind %2 bis %3 "
                                         "Pixel.")
                              .arg(parser.value(options.width))
                              .arg(MinImageWidth)
                              .arg(MaxImageWidth));
    }
    return command;
}

// Takes the option list from a parser that has parsed nothing, then replaces its English parts.
// New switches appear by themselves once own() lists them; the usage line, examples and return
// values are plain text to be kept up by hand.
QString commandLineHelp() {
    const Options options;
    QCommandLineParser parser;
    options.addTo(parser);
    // The parser's own frame is English and names the program by its full path.
    QString text = parser.helpText();
    // Drops the first line, the parser's usage line. Without any line break indexOf gives -1, and
    // mid(0) keeps the whole text.
    text = text.mid(text.indexOf(u'\n') + 1);
    // Has to match the file argument that addTo describes.
    text.prepend(QStringLiteral("Aufruf: korvelund [Optionen] [DATEI.csv|DATEI.ics]\n"));
    // The line breaks are part of the search, so only a heading on a line of its own is replaced
    // and not the same word inside a description. Where the heading reads differently, the text
    // stays as it is.
    text.replace(QStringLiteral("\nOptions:\n"), QStringLiteral("\nOptionen:\n"));
    text.replace(QStringLiteral("\nArguments:\n"), QStringLiteral("\nArgumente:\n"));
    text += QStringLiteral("\nBeispiel ohne Bildschirm:\n"
                           "  korvelund --export plan.pdf --from 01.03.2026 --to 2026-04-30\n"
                           "  korvelund --export archiv.csv --archive\n"
                           "  korvelund --import-csv auftraege.csv\n"
                           "  korvelund --import-ics termine.ics\n"
                           "  korvelund --history --limit 20\n"
                           "\nRückgabewerte: 0 geschrieben, 1 ungültiger Aufruf, 2 Plan nicht "
                           "lesbar, 3 Datei oder Plan nicht schreibbar; bei --export 4 ohne "
                           "Verbindung aus der Kopie des zuletzt gesehenen Plans geschrieben; "
                           "beim Einlesen 4 Datei abgelehnt (nichts eingelesen), 5 Plan in "
                           "einem Fenster geöffnet.\n");
    return text;
}

// The remembered choice is the base, and the command line overrides it piece by piece. Only the
// returned value changes; nothing is stored here.
ServerChoice chosenServer(const CommandLine& command, const QString& configFolder) {
    ServerChoice choice = readServerChoice(configFolder);
    if (!command.server.isEmpty()) {
        choice.connection = command.server;
        // A remembered plan name belongs to the remembered connection and must not carry over to
        // another. With "Halle" remembered, --server alone gives "Plan"; with --plan Nord added it
        // gives "Nord".
        choice.planName = QStringLiteral("Plan");
        choice.problem.clear(); // the remembered choice does not count
    }
    // Must come after the block above, which would otherwise reset the given name to "Plan". With
    // --plan alone, the remembered connection and its problem, if there is one, are kept.
    if (!command.planName.isEmpty())
        choice.planName = command.planName;
    return choice;
}

} // namespace korvelund
