#pragma once

#include "planpages.h"
#include "serverchoice.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace korvelund {

// What the program was asked to do on its command line.
struct CommandLine {
    enum class Mode {
        Window,      // no command: the main window
        Help,        // --help
        Version,     // --version
        Export,      // --export FILE: write the plan without a window
        History,     // --history: the server plan's record of changes, newest first
        ImportCsv,   // --import-csv FILE: add a spreadsheet's orders without a window
        ImportIcs,   // --import-ics FILE: a calendar's events as orders, without a window
        ImportFiles, // --import-files: this PC's plan into an empty server plan, no window
        Error,       // the arguments make no sense; `error` says why
    };

    Mode mode = Mode::Window;
    QString configDir; // --config-dir; empty: the usual folder
    QString exportPath;
    QString importPath; // --import-csv, --import-ics
    // Window: files named on the command line (.csv or .ics, absolute), each
    // offered for import once the plan is open.
    QStringList offeredFiles;
    bool startNewOrder = false;     // --new-order: the window starts with "Neuer Auftrag"
    bool startServerChoice = false; // --shared-plan: ... with "Gemeinsamer Plan…"
    QDate from;
    QDate to;
    PaperSize paper = PaperSize::A4;
    int imageWidth = 0;
    bool archive = false;   // --archive: the archived orders instead of the plan's
    QString server;         // --server: a libpq connection string; empty: as remembered
    QString planName;       // --plan; empty: as remembered, or "Plan"
    int historyLimit = 100; // --limit with --history
    QString error;
};

// Exit codes of the command line (export failures add their own, see ExportFailure).
constexpr int ExitSuccess = 0;
constexpr int ExitUsage = 1;
// The server could not be reached: the export was written from the copy of
// the plan last seen, which may be out of date.
constexpr int ExitExportedFromCopy = 4;
// --limit of --history at most.
constexpr int MaxHistoryLimit = 100000;

// Reads the arguments, the program's name first. Needs no application object.
CommandLine parseCommandLine(const QStringList& arguments);

// A date on the command line, written as in the window's date fields
// (readDateText in the German order): "3.1.2027", "03.01.2027", "2027-01-03";
// invalid otherwise.
QDate commandLineDate(const QString& text);

// The text of --help.
QString commandLineHelp();

// The server plan asked for on the command line, else the one remembered in
// SERVER.INI of `configFolder`; unset: the files.
ServerChoice chosenServer(const CommandLine& command, const QString& configFolder);

} // namespace korvelund
