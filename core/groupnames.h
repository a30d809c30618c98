#pragma once

#include <QCollator>
#include <QString>

#include <optional>

namespace korvelund {

// Groups (machines) compared as the group sort compares them: the locale's
// collation with letter case ignored. Most names are compared without the
// collator, which gives the same answer for them; it is made only for the
// others, as opening the locale's collation tables takes 1.5 MB of memory at
// a start.
class GroupNames {
public:
    // Whether two names are one group. Two names of printable ASCII are one
    // exactly when they differ in letter case alone.
    bool same(const QString& a, const QString& b);
    // Below 0, 0 or above 0, as QCollator::compare. Names of ASCII letters,
    // digits and spaces alone collate as their codes do, letter case ignored.
    int compare(const QString& a, const QString& b);

private:
    QCollator& collator();

    std::optional<QCollator> m_collator;
};

} // namespace korvelund
