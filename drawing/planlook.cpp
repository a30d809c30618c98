#include "planlook.h"

#include "contrast.h"

#include <QPalette>

#include <array>
#include <optional>

namespace korvelund {

namespace {

// The tint blended over the background, as an opaque colour (translucent
// fills of tall bands cost far more than opaque ones).
QColor tinted(const QColor& background, const QColor& tint) {
    const int alpha = tint.alpha();
    const auto mix = [&](int back, int over) {
        return (back * (255 - alpha) + over * alpha + 127) / 255;
    };
    return QColor(mix(background.red(), tint.red()), mix(background.green(), tint.green()),
                  mix(background.blue(), tint.blue()));
}

// The current row: its background with red, green and blue changed by
// exclusive-or with 31.
QColor currentRowOf(const QColor& background) {
    return QColor(background.red() ^ 31, background.green() ^ 31, background.blue() ^ 31);
}

// On a dark row a tint of the light look's hue barely shows: a lighter hue
// of the same kind, strong enough to stand off both row colours.
QColor darkTint(const QColor& hue, int alpha, const QList<QColor>& rows) {
    for (; alpha < 255; alpha += 5) {
        QColor tint = hue;
        tint.setAlpha(alpha);
        bool enough = true;
        for (const QColor& row : rows)
            enough = enough && contrastRatio(tinted(row, tint), row) >= PlanLook::FreeDayContrast;
        if (enough)
            return tint;
    }
    QColor tint = hue;
    tint.setAlpha(255);
    return tint;
}

// Every background of a row (both row colours, as the current row too, with
// every kind of free day) and the fixed cells'.
QList<QColor> everyRowBackground(const PlanLook& look) {
    QList<QColor> backgrounds{look.fixed};
    for (const QColor& row : {look.base, look.alternateBase}) {
        for (const QColor& each : {row, currentRowOf(row)}) {
            for (DayKind kind : {DayKind::Working, DayKind::Weekend, DayKind::Holiday,
                                 DayKind::Closure, DayKind::Downtime})
                backgrounds << look.freeDay(each, kind);
        }
    }
    return backgrounds;
}

void chooseDarkColours(PlanLook& look, const QPalette& palette) {
    // The palette's alternate row colour when it stands off the rows and
    // keeps the text readable; else a step of the base towards the text.
    const QColor alternate = palette.color(QPalette::AlternateBase);
    const double offset = contrastRatio(alternate, look.base);
    look.alternateBase = offset >= 1.05 && offset <= 2.0 &&
                                 contrastRatio(look.text, alternate) >= PlanLook::TextContrast
                             ? alternate
                             : mixed(look.base, look.text, 0.07);

    const QList<QColor> rows{look.base, look.alternateBase};
    look.weekendTint = darkTint(QColor(120, 150, 230), look.weekendTint.alpha(), rows);
    look.holidayTint = darkTint(QColor(240, 90, 90), look.holidayTint.alpha(), rows);
    look.closureTint = darkTint(QColor(90, 200, 110), look.closureTint.alpha(), rows);
    look.downtimeTint = darkTint(QColor(255, 170, 60), look.downtimeTint.alpha(), rows);

    // The clash label: a dark red under the label's text and the red count.
    const QColor clashRed(230, 0, 0);
    look.clashLabel = QColor(60, 0, 0);
    for (int step = 3; step <= 10; ++step) {
        const QColor candidate = mixed(look.fixed, QColor(110, 0, 0), step / 10.0);
        if (contrastRatio(candidate, look.fixedText) >= PlanLook::TextContrast &&
            contrastRatio(candidate, clashRed) >= PlanLook::ShapeContrast) {
            look.clashLabel = candidate;
            break;
        }
    }
}

// Every day of the load strip: the base with each kind of free day.
QList<QColor> everyStripBackground(const PlanLook& look) {
    QList<QColor> backgrounds;
    for (DayKind kind : {DayKind::Working, DayKind::Weekend, DayKind::Holiday, DayKind::Closure,
                         DayKind::Downtime})
        backgrounds << look.freeDay(look.base, kind);
    return backgrounds;
}

// The marks of orders and of machines on a dark palette: the light look's
// hues, lighter until they keep ShapeContrast against what lies behind them.
void chooseDarkMarks(PlanLook& look) {
    // The edges in the rows' base: the line keeps its contrast against them
    // as against every row.
    look.dueMarkEdge = look.base;
    look.dueMark = keepingContrast(QColor(90, 150, 255), Qt::white, everyRowBackground(look),
                                   PlanLook::ShapeContrast);
    look.lateMark = keepingContrast(QColor(255, 150, 40), Qt::white, {look.fixed, look.clashLabel},
                                    PlanLook::ShapeContrast);
    const QList<QColor> strip = everyStripBackground(look);
    look.load = keepingContrast(QColor(100, 160, 220), Qt::white, strip, PlanLook::ShapeContrast);
    look.overload = keepingContrast(QColor(255, 70, 70), Qt::white, strip, PlanLook::ShapeContrast);
    look.overloadText =
        contrastRatio(Qt::white, look.overload) >= contrastRatio(Qt::black, look.overload)
            ? QColor(Qt::white)
            : QColor(Qt::black);
}

// Today's stripe: the light look's dark red where it stands out against
// every row, else a lighter (on dark rows) or darker red, then white or black.
void chooseToday(PlanLook& look) {
    const QList<QColor> backgrounds = everyRowBackground(look);
    const bool dark = look.isDark();
    const QColor red = dark ? QColor(255, 80, 80) : QColor(70, 0, 0);
    QColor today = keepingContrast(look.today, red, backgrounds, PlanLook::ShapeContrast);
    if (lowestContrast(today, backgrounds) < PlanLook::ShapeContrast)
        today = keepingContrast(red, dark ? Qt::white : Qt::black, backgrounds,
                                PlanLook::ShapeContrast);
    look.today = today;
    look.todayText = contrastRatio(Qt::white, today) >= contrastRatio(Qt::black, today)
                         ? QColor(Qt::white)
                         : QColor(Qt::black);
}

// A line over the rows: the palette's text where it keeps ShapeContrast
// against every row, else black or white, whichever stands out more.
QColor lineOverRows(const PlanLook& look) {
    const QList<QColor> backgrounds = everyRowBackground(look);
    if (lowestContrast(look.text, backgrounds) >= PlanLook::ShapeContrast)
        return look.text;
    return lowestContrast(Qt::black, backgrounds) >= lowestContrast(Qt::white, backgrounds)
               ? QColor(Qt::black)
               : QColor(Qt::white);
}

PlanLook lookOf(const QPalette& palette) {
    PlanLook look;
    look.base = palette.color(QPalette::Base);
    look.text = palette.color(QPalette::Text);
    look.highlight = palette.color(QPalette::Highlight);
    look.highlightedText = palette.color(QPalette::HighlightedText);
    look.fixed = palette.color(QPalette::Button);
    look.fixedText = palette.color(QPalette::ButtonText);
    look.line = palette.color(QPalette::Dark);
    // A light palette keeps the plan's own colours.
    if (look.isDark())
        chooseDarkColours(look, palette);
    chooseToday(look);
    look.outline = lineOverRows(look);
    look.linkArrow = lineOverRows(look);
    if (look.isDark())
        chooseDarkMarks(look);
    return look;
}

} // namespace

PlanLook PlanLook::fromPalette(const QPalette& palette) {
    // Every paint of the grid, its headers and each label asks; the choice
    // is made once per palette (the last few kept, as widgets may differ).
    static std::array<std::optional<std::pair<qint64, PlanLook>>, 4> kept;
    static size_t next = 0;
    const qint64 key = palette.cacheKey();
    for (const auto& each : kept) {
        if (each && each->first == key)
            return each->second;
    }
    auto& slot = kept[next];
    next = (next + 1) % kept.size();
    slot.emplace(key, lookOf(palette));
    return slot->second;
}

bool PlanLook::isDark() const {
    return relativeLuminance(base) < relativeLuminance(text);
}

QColor PlanLook::freeDay(const QColor& background, DayKind kind) const {
    switch (kind) {
    case DayKind::Weekend:
        return tinted(background, weekendTint);
    case DayKind::Holiday:
        return tinted(background, holidayTint);
    case DayKind::Closure:
        return tinted(background, closureTint);
    case DayKind::Downtime:
        return tinted(background, downtimeTint);
    case DayKind::Working:
        break;
    }
    return background;
}

namespace {

// Perceived brightness, 0 to 255.
int brightness(const QColor& color) {
    return (color.red() * 299 + color.green() * 587 + color.blue() * 114) / 1000;
}

// Half way from `color` to `with`, rounded as the finished part always was.
QColor halfWay(const QColor& color, const QColor& with) {
    const auto mix = [&](int a, int b) { return (a * 50 + b * 50 + 50) / 100; };
    return QColor(mix(color.red(), with.red()), mix(color.green(), with.green()),
                  mix(color.blue(), with.blue()));
}

} // namespace

QColor PlanLook::finishedShade(const QColor& bar) const {
    // Darker on a light bar, lighter on a dark one: on black, navy or
    // maroon a darker shade would not show.
    return brightness(bar) >= 96 ? halfWay(bar, finishedDark) : halfWay(bar, finishedLight);
}

QColor PlanLook::finishedLine(const QColor& bar) const {
    return brightness(finishedShade(bar)) >= 128 ? finishedDark : finishedLight;
}

bool PlanLook::needsOutline(const QColor& color, const QColor& background) const {
    return contrastRatio(color, background) < ShapeContrast;
}

} // namespace korvelund
