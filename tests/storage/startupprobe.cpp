// The program's start-up without its window: the server choice, the lock,
// the settings, the orders, the calendar, the roll, then a save and a stored
// width as the first edits would make them (not with --untouched), the day's
// copy kept as the window keeps it. Prints every message as it is shown (the
// state line's as "S"), then what it did, one per line, for
// tst_hostilefolders and tst_programfiles.
// Usage: startupprobe FOLDER TODAY(yyyy-MM-dd) [--untouched]
#include "planlock.h"
#include "planstore.h"
#include "serverchoice.h"
#include "usermessages.h"
#include "writablestore.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>

using namespace korvelund;

namespace {

void print(const char* kind, const QString& text) {
    QString line = text;
    line.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n"));
    std::printf("%s %s\n", kind, line.toUtf8().constData());
    std::fflush(stdout);
}

// Every message at once, in the order shown: E an error, N a notice.
class PrintedMessages : public UserMessages {
public:
    void showError(const QString& message) override { print("E", message); }
    void showInformation(const QString& message) override { print("N", message); }
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3 && !(argc == 4 && qstrcmp(argv[3], "--untouched") == 0))
        return 2;
    const bool untouched = argc == 4;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QDate today = QDate::fromString(QString::fromLatin1(argv[2]), Qt::ISODate);
    PrintedMessages messages;
    // The server's plan is not opened here: only its choice is read.
    const QString serverProblem = readServerChoice(folder).problem;
    if (!serverProblem.isEmpty())
        messages.showError(serverProblem);
    test::WritableStore store(folder, QLocale(QLocale::German, QLocale::Germany));
    store.setClock([today] { return today; });
    store.setKeepsDailyCopies(true);
    store.setDailyCopyStateShown([](const QString& text) { print("S", text); });
    PlanLock lock(folder);
    const PlanLock::Outcome locked = lock.tryTake();
    if (locked == PlanLock::Outcome::HeldElsewhere)
        store.setReadOnly(true);
    messages.show(store.readSettings());
    if (store.ordersFileExists())
        messages.show(store.loadOrders().outcome);
    messages.show(store.loadCalendar());
    const PlanStore::Roll roll = store.rollStartDate(today);
    messages.show(roll.outcome);
    const int rolled = roll.days;
    if (!untouched) {
        messages.show(store.saveOrders());
        messages.show(store.storeCellWidth(12));
    }

    const char* lockNames[] = {"taken", "held", "unavailable"};
    std::printf("lock %s\n", lockNames[static_cast<int>(locked)]);
    std::printf("readonly %s\n", store.isReadOnly() ? "yes" : "no");
    std::printf("rolled %d\n", rolled);
    std::printf("base %s\n", qPrintable(store.baseDate().toString(Qt::ISODate)));
    return 0;
}
