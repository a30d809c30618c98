#pragma once

#include <QCollator>
#include <QString>

#include <optional>

namespace korvelund {

// Groups (machines) compared as the group sort compares them: the locale's
// collation with letter case ignored. Names of ASCII letters, digits and
// spaces alone (most are) are compared without the collator, which orders
// them the same way; it is made only for other names, as opening the
// locale's collation tables takes 1.5 MB of memory at a start.
class GroupNameOrder {
public:
    // Below 0, 0 or above 0, as QCollator::compare.
    int compare(const QString& a, const QString& b);

private:
    std::optional<QCollator> m_collator;
};

} // namespace korvelund
