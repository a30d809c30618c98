#pragma once

#include <QString>

#include <map>
#include <vector>

namespace korvelund::bench {

// Figures measured in pairs, one of each of two programs per round: per
// figure the median with the 10th and 90th percentiles of each side, and of
// the ratio and the difference of the two within each pair (so that a drift
// of the machine's speed, which moves both, cancels).
class PairedSummary {
public:
    void add(const QString& figure, double first, double second);
    bool isEmpty() const { return m_figures.empty(); }
    // A Markdown table, one line per figure in the order they were first added.
    QString table(const QString& firstName, const QString& secondName) const;

private:
    struct Pairs {
        std::vector<double> first, second, ratio, difference;
    };
    std::vector<QString> m_order;
    std::map<QString, Pairs> m_figures;
};

} // namespace korvelund::bench
