#pragma once

#include <QString>

#include <map>
#include <vector>

namespace korvelund::bench {

// The rounds of each benchmark, kept to print one table at the end: the
// median with the 10th and 90th percentiles of each quantity (and the 99th
// where asked).
class RoundSummary {
public:
    void add(const QString& benchmark, const QString& quantity, double value);
    // The quantity's 99th percentile shown as well (for one with many
    // samples a round, where the slowest few are what matters).
    void showTail(const QString& quantity);
    // A Markdown table, one line per benchmark, the quantities as columns
    // in the order they were first added.
    QString table() const;

    static double percentile(std::vector<double> values, double fraction);

private:
    std::vector<QString> m_benchmarks;
    std::vector<QString> m_quantities;
    std::vector<QString> m_tails;
    std::map<QString, std::map<QString, std::vector<double>>> m_values;
};

} // namespace korvelund::bench
