/*
 * Gathers paired measurements under a figure's name and renders them as a Markdown table, one row
 * per name in the order first added. Ratio and difference are taken within each pair before the
 * percentiles, so their medians can differ from those computed from the two median columns.
 */
#include "pairedsummary.h"

#include "roundsummary.h"

#include <algorithm>
#include <cmath>

namespace korvelund::bench {

namespace {

// The size ignores the sign, so a negative difference keeps the same precision: -123.46 gives
// -123.5.
QString figure(double value) {
    const double size = std::abs(value);
    // Four figures, so that a count of millions of instructions keeps its tenths.
    return QString::number(value, 'f', size >= 1000 ? 0 : size >= 100 ? 1 : size >= 10 ? 2 : 3);
}

QString spread(const std::vector<double>& values) {
    return figure(RoundSummary::percentile(values, 0.5)) + QStringLiteral(" (") +
           figure(RoundSummary::percentile(values, 0.1)) + QStringLiteral(" to ") +
           figure(RoundSummary::percentile(values, 0.9)) + u')';
}

} // namespace

void PairedSummary::add(const QString& name, double first, double second) {
    // Must come before operator[], which creates the entry and would make every name look known.
    if (m_figures.find(name) == m_figures.end())
        m_order.push_back(name);
    Pairs& pairs = m_figures[name];
    pairs.first.push_back(first);
    pairs.second.push_back(second);
    // A zero second value enters the spread as ratio 0, keeping the four lists equally long.
    pairs.ratio.push_back(second != 0 ? first / second : 0);
    pairs.difference.push_back(first - second);
}

QString PairedSummary::table(const QString& firstName, const QString& secondName) const {
    QString text = QStringLiteral("| figure | pairs | %1 | %2 | %1 / %2 | %1 − %2 |\n"
                                  "|---|---|---|---|---|---|\n")
                       .arg(firstName, secondName);
    for (const QString& name : m_order) {
        const Pairs& pairs = m_figures.at(name);
        text += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |\n")
                    .arg(name)
                    .arg(pairs.first.size())
                    .arg(spread(pairs.first), spread(pairs.second), spread(pairs.ratio),
                         spread(pairs.difference));
    }
    return text;
}

} // namespace korvelund::bench
