// The program's start-up without its window: the lock, the settings, the
// orders, the roll, then a save and a stored width as the first edits would
// make them. Prints every message as it is shown, then what it did, one per
// line, for tst_hostilefolders. Usage: startupprobe FOLDER TODAY(yyyy-MM-dd)
#include "planlock.h"
#include "planstore.h"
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
    if (argc != 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QDate today = QDate::fromString(QString::fromLatin1(argv[2]), Qt::ISODate);
    PrintedMessages messages;
    test::WritableStore store(folder, QLocale(QLocale::German, QLocale::Germany));
    PlanLock lock(folder);
    const PlanLock::Outcome locked = lock.tryTake();
    if (locked == PlanLock::Outcome::HeldElsewhere)
        store.setReadOnly(true);
    messages.show(store.readSettings());
    if (store.ordersFileExists())
        messages.show(store.loadOrders().outcome);
    const PlanStore::Roll roll = store.rollStartDate(today);
    messages.show(roll.outcome);
    const int rolled = roll.days;
    messages.show(store.saveOrders());
    messages.show(store.storeCellWidth(12));

    const char* lockNames[] = {"taken", "held", "unavailable"};
    std::printf("lock %s\n", lockNames[static_cast<int>(locked)]);
    std::printf("readonly %s\n", store.isReadOnly() ? "yes" : "no");
    std::printf("rolled %d\n", rolled);
    std::printf("base %s\n", qPrintable(store.baseDate().toString(Qt::ISODate)));
    return 0;
}
