#pragma once

#include "fullplan.h"
#include "ordersfile.h"
#include "planstore.h"
#include "plantable.h"
#include "recordingmessages.h"
#include "testfiles.h"
#include "writablestore.h"

#include <QDate>
#include <QDir>

namespace korvelund::bench {

// A configuration folder ("<temporary>/korvelund") with a full plan: 49
// orders of 20 to 120 days, the first on the plan's second day (so nothing
// rolls), today inside; the day width given. With `labelBytes` each order's
// name is padded with words to about that many bytes. A folder for the
// sample plan holds the day width alone: the program's first start there
// adds its sample orders and saves them, as for a new user.
class PlanFolder {
public:
    enum class Plan { Full, Sample };

    explicit PlanFolder(int cellWidth = 8, int labelBytes = 0, Plan plan = Plan::Full) {
        QDir().mkpath(path());
        test::RecordingMessages messages;
        test::WritableStore settings(path());
        if (plan == Plan::Sample) {
            messages.show(settings.storeCellWidth(cellWidth));
            return;
        }
        const QDate base = QDate::currentDate().addDays(-30);
        // The width first: it is stored with the store's own base date, which
        // the base date stored next then replaces.
        messages.show(settings.storeCellWidth(cellWidth));
        messages.show(settings.storeBaseDate(base));
        PlanTable table;
        fillFullPlan(table, 2, base);
        if (labelBytes > 0)
            padLabels(table, labelBytes);
        if (!test::writeBytes(ordersFile(), ordersFileContent(table)))
            qFatal("cannot write the orders file");
    }
    // The folder holding ORDERS.TXT and INIFILE.INI.
    QString path() const { return m_home.planFolder(); }
    // Its parent, for XDG_CONFIG_HOME.
    QString configHome() const { return m_home.path(); }
    QString ordersFile() const { return m_home.ordersPath(); }

private:
    static void padLabels(PlanTable& table, int labelBytes) {
        static const QByteArray words = "Lager Welle Deckel Rahmen Flansch Gehaeuse ";
        for (int row = 1; row < table.rowCount(); ++row) {
            QByteArray label = table.cell(0, row);
            const qsizetype dates = label.lastIndexOf(" (");
            QByteArray padding;
            while (label.size() + padding.size() < labelBytes)
                padding += words;
            label.insert(dates, ' ' + padding.trimmed());
            table.setCell(0, row, label);
        }
    }

    test::TemporaryConfigHome m_home;
};

} // namespace korvelund::bench
