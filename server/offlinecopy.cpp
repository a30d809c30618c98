#include "offlinecopy.h"

#include "archivefile.h"
#include "configfolder.h"
#include "filesafety.h"
#include "orderinfofile.h"
#include "ordersfile.h"
#include "planstore.h"

#include <QDir>
#include <QFileInfo>

namespace korvelund {

OfflineCopy::OfflineCopy(QString folder)
    : m_folder(std::move(folder)) {}

bool OfflineCopy::exists() const {
    return !m_folder.isEmpty() && QFileInfo::exists(ordersFilePath(m_folder));
}

void OfflineCopy::save(const ServerPlan& plan) const {
    // The folder is ours alone; it appears with the first copy, and an older
    // one made with the system's default mode is closed as well. A copy that
    // cannot be written is only a copy: nothing to tell.
    makeFolders(m_folder);
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    PlanStore store(m_folder);
    writeOrdersFile(plan.table, store.ordersFilePath());
    // The numbers beside the cells, as the file store keeps them; numbers a
    // read of ORDERS.TXT alone gives again need no file (an older one goes).
    const QString numbers = store.files().orderInfoFilePath();
    if (OrderInfo::isPlain(plan.table, plan.nextOrderId, plan.attributes))
        QFile::remove(numbers);
    else
        writeFileAtomically(numbers,
                            OrderInfo::content(plan.table, plan.nextOrderId, plan.attributes));
    // The archive as the file store keeps it; a plan without one has no file.
    const QString archive = store.files().archiveFilePath();
    if (plan.archive.isEmpty())
        QFile::remove(archive);
    else
        writeFileAtomically(archive, ArchiveFile::content(plan.archive));
    const std::pair<QDate, int> settings{plan.baseDate, plan.dayWidth};
    if (m_storedSettings == settings)
        return;
    // The width first: the store writes it with its own base date, which the
    // plan's base date, written next, then replaces.
    PlanDocument& copy = store.document();
    copy.setDayWidth(plan.dayWidth);
    copy.markUnsaved({.dayWidth = true});
    bool stored = store.save().succeeded();
    copy.setBaseDate(plan.baseDate);
    copy.markUnsaved({.baseDate = true});
    stored = store.save().succeeded() && stored;
    m_storedSettings = stored ? std::optional(settings) : std::nullopt;
}

QDateTime OfflineCopy::savedAt() const {
    if (!exists())
        return {};
    return QFileInfo(ordersFilePath(m_folder)).lastModified();
}

std::optional<ServerPlan> OfflineCopy::load(QStringList& problems) const {
    if (!exists())
        return std::nullopt;
    PlanStore store(m_folder);
    Outcome outcome = store.readSettings();
    outcome += store.loadOrders().outcome;
    for (const Outcome::Message& message : outcome.messages())
        problems.append(message.text);
    return serverPlanOf(store.document());
}

} // namespace korvelund
