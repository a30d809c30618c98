/*
 * Collects values by benchmark and quantity and formats them as one Markdown table. The names are
 * also kept in lists, because the maps sort by name and would lose the order of first appearance.
 * Each benchmark listed must have an entry in the values, as add() ensures: table() looks it up
 * with at(), which throws otherwise.
 */
#include "roundsummary.h"

#include <algorithm>
#include <cmath>

namespace korvelund::bench {

namespace {

QString figure(double value) {
    const double size = std::abs(value);
    // About three significant digits: 123.4 gives "123", 12.34 "12.3" and 1.234 "1.23".
    return QString::number(value, 'f', size >= 100 ? 0 : size >= 10 ? 1 : 2);
}

} // namespace

void RoundSummary::add(const QString& benchmark, const QString& quantity, double value) {
    if (std::find(m_benchmarks.begin(), m_benchmarks.end(), benchmark) == m_benchmarks.end())
        m_benchmarks.push_back(benchmark);
    if (std::find(m_quantities.begin(), m_quantities.end(), quantity) == m_quantities.end())
        m_quantities.push_back(quantity);
    m_values[benchmark][quantity].push_back(value);
}

void RoundSummary::showTail(const QString& quantity) {
    if (std::find(m_tails.begin(), m_tails.end(), quantity) == m_tails.end())
        m_tails.push_back(quantity);
}

// The values come by copy, so sorting them leaves the caller's order alone. `fraction` must lie
// within 0 and 1, or the indices leave the vector.
double RoundSummary::percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Interpolates between neighbouring ranks: for 10, 20, 30, 40 and 0.9 the position is 2.7, so
    // the result is 30 + 10 * 0.7 = 37.
    const double position = fraction * double(values.size() - 1);
    const auto below = static_cast<size_t>(std::floor(position));
    // At fraction 1 `below` is already the last index.
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (position - double(below));
}

QString RoundSummary::table() const {
    QString text = QStringLiteral("| benchmark | rounds |");
    QString rule = QStringLiteral("|---|---|");
    for (const QString& quantity : m_quantities) {
        text += u' ' + quantity + QStringLiteral(" |");
        rule += QStringLiteral("---|");
    }
    text += u'\n' + rule + u'\n';
    for (const QString& benchmark : m_benchmarks) {
        const auto& quantities = m_values.at(benchmark);
        size_t rounds = 0;
        QString line = QStringLiteral("| ") + benchmark + QStringLiteral(" |");
        QString cells;
        for (const QString& quantity : m_quantities) {
            const auto found = quantities.find(quantity);
            if (found == quantities.end()) {
                cells += QStringLiteral(" – |");
                continue;
            }
            // The rounds column shows the largest number of values among the quantities, known
            // only after all cells are built; hence the separate `cells`.
            rounds = std::max(rounds, found->second.size());
            cells += u' ' + figure(percentile(found->second, 0.5)) + QStringLiteral(" (") +
                     figure(percentile(found->second, 0.1)) + QStringLiteral("–") +
                     figure(percentile(found->second, 0.9)) + u')';
            if (std::find(m_tails.begin(), m_tails.end(), quantity) != m_tails.end())
                cells += QStringLiteral(", p99 ") + figure(percentile(found->second, 0.99));
            cells += QStringLiteral(" |");
        }
        text += line + u' ' + QString::number(rounds) + QStringLiteral(" |") + cells + u'\n';
    }
    return text;
}

} // namespace korvelund::bench
