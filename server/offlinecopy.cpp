#include "offlinecopy.h"

#include "configfolder.h"
#include "filesafety.h"
#include "ordersfile.h"
#include "planstore.h"
#include "usermessages.h"

#include <QDir>
#include <QFileInfo>

namespace korvelund {

namespace {

// Collects what the file store would have shown in a message box.
class CollectedMessages : public UserMessages {
public:
    explicit CollectedMessages(QStringList& lines)
        : m_lines(lines) {}
    void showError(const QString& message) override { m_lines.append(message); }
    void showInformation(const QString& message) override { m_lines.append(message); }

private:
    QStringList& m_lines;
};

} // namespace

OfflineCopy::OfflineCopy(QString folder)
    : m_folder(std::move(folder)) {}

bool OfflineCopy::exists() const {
    return !m_folder.isEmpty() && QFileInfo::exists(ordersFilePath(m_folder));
}

void OfflineCopy::save(const ServerPlan& plan) const {
    QStringList ignored;
    CollectedMessages messages(ignored);
    // The folder is ours alone; it appears with the first copy, and an older
    // one made with the system's default mode is closed as well.
    makeFolders(m_folder);
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    PlanStore store(m_folder, messages);
    writeOrdersFile(plan.table, store.ordersFilePath());
    store.storeBaseDate(plan.baseDate);
    store.storeCellWidth(plan.dayWidth);
}

QDateTime OfflineCopy::savedAt() const {
    if (!exists())
        return {};
    return QFileInfo(ordersFilePath(m_folder)).lastModified();
}

std::optional<ServerPlan> OfflineCopy::load(QStringList& problems) const {
    if (!exists())
        return std::nullopt;
    CollectedMessages messages(problems);
    PlanStore store(m_folder, messages);
    store.readSettings();
    store.loadOrders();
    return serverPlanOf(store);
}

} // namespace korvelund
