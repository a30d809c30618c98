#include "planpainter.h"

#include "boundedtext.h"
#include "captiontexts.h"
#include "contrast.h"
#include "datetext.h"
#include "labelwidths.h"
#include "linkarrows.h"
#include "ordercolors.h"
#include "orderlabel.h"
#include "ordermarks.h"
#include "planclashes.h"
#include "plantable.h"
#include "progresspainter.h"
#include "workcalendar.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

namespace korvelund {

namespace {

const QColor ClashMarker(230, 0, 0);
// The mark along a clashing bar's top: black and yellow, so that one of
// the two stands out on every bar colour and on the row behind it.
const QColor ClashMarkDark(0, 0, 0);
const QColor ClashMarkLight(255, 214, 0);
constexpr int CaptionLineHeight = 14;

// A row's background with its free-day bands, painted once per colour into
// a strip one pixel high and tiled down each row: at narrow days a row has
// about a hundred bands, which would otherwise be a hundred fills per row.
// Only on a raster device without scaling, where tiling copies pixels as
// they are; a PDF keeps its rectangles and a scaled screen its fills.
class RowStrips {
public:
    RowStrips(const QPainter& painter, size_t bandCount)
        : m_used(bandCount >= MinimumBands && painter.paintEngine() &&
                 painter.paintEngine()->type() == QPaintEngine::Raster &&
                 painter.deviceTransform().type() <= QTransform::TxTranslate) {}
    bool used() const { return m_used; }
    template <typename PaintBands>
    const QPixmap& of(const QColor& background, PaintBands paintBands, int width) {
        for (const auto& [color, strip] : m_strips) {
            if (color == background.rgba())
                return strip;
        }
        QImage image(width, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        {
            QPainter stripPainter(&image);
            paintBands(stripPainter);
        }
        m_strips.emplace_back(background.rgba(), QPixmap::fromImage(std::move(image)));
        return m_strips.back().second;
    }

private:
    static constexpr size_t MinimumBands = 8;
    bool m_used;
    std::vector<std::pair<QRgb, QPixmap>> m_strips;
};

QColor rowBackground(int row, const PlanPaintSettings& settings, const PlanLook& look) {
    const QColor background = look.rowBackground(row);
    if (row != settings.currentRow)
        return background;
    return QColor(background.red() ^ 31, background.green() ^ 31, background.blue() ^ 31);
}

QColor colorOfCode(unsigned code) {
    return QColor(code & 0xFF, (code >> 8) & 0xFF, (code >> 16) & 0xFF);
}

// What day a column is: from the calendar when there is one, else only
// whether it falls on a weekend.
DayKind dayKindOf(const PlanPaintSettings& settings, const WorkCalendar* calendar, int column) {
    const QDate date = dateOfColumn(settings.baseDate, column);
    if (calendar)
        return calendar->kind(date);
    return date.dayOfWeek() >= 6 ? DayKind::Weekend : DayKind::Working;
}
DayKind dayKindOf(const PlanPaintSettings& settings, int column) {
    return dayKindOf(settings, settings.workCalendar, column);
}

// The calendar of a row's days: its group's own when a downtime names the
// group, else the workshop's.
const WorkCalendar* calendarOfRow(const PlanTable& table, const PlanPaintSettings& settings,
                                  int row) {
    const WorkCalendar* calendar = settings.workCalendar;
    if (!calendar || !calendar->hasGroupCalendars())
        return calendar;
    return &calendar->forGroup(QString::fromUtf8(labelGroup(table.cell(0, row))));
}

// Days off as bands of whole columns of one kind.
struct FreeBand {
    int first;
    int last;
    DayKind kind;
};

std::vector<FreeBand> freeBands(const PlanPaintSettings& settings, const WorkCalendar* calendar,
                                const PlanLook& look, int firstColumn, int lastColumn) {
    std::vector<FreeBand> bands;
    if (!look.calendar || !settings.baseDate.isValid())
        return bands;
    for (int col = firstColumn; col <= lastColumn; ++col) {
        const DayKind kind = dayKindOf(settings, calendar, col);
        if (kind == DayKind::Working)
            continue;
        if (!bands.empty() && bands.back().last == col - 1 && bands.back().kind == kind)
            bands.back().last = col;
        else
            bands.push_back({col, col, kind});
    }
    return bands;
}

QRect stripeOf(const QRect& cell) {
    const int inset = cell.width() / 4;
    const QRect stripe(cell.left() + inset, cell.top(), cell.width() - 2 * inset, cell.height());
    return stripe.width() > 0 ? stripe : cell;
}

int todayColumn(const PlanPaintSettings& settings) {
    if (!settings.baseDate.isValid() || !settings.today.isValid())
        return -1;
    return dayColumn(settings.baseDate, settings.today);
}

// A day cell's text that draws no bar, clipped to the cell.
void drawCellText(QPainter& painter, const QRect& cell, const QByteArray& text,
                  const QColor& color) {
    painter.save();
    painter.setClipRect(cell);
    painter.setPen(color);
    painter.drawText(cell.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8(text));
    painter.restore();
}

bool isCursorCell(int col, int row, const PlanPaintSettings& settings, const PlanLook& look) {
    return row == settings.currentRow && col == look.cursorColumn;
}

CellBlock clampedToTable(const PlanTable& table, const PlanPaintSettings& settings,
                         CellBlock block) {
    if (block.firstColumn < 1) {
        block.origin.rx() += (1 - block.firstColumn) * settings.dayWidth;
        block.firstColumn = 1;
    }
    if (block.firstRow < 1) {
        block.origin.ry() += (1 - block.firstRow) * settings.rowHeight;
        block.firstRow = 1;
    }
    block.lastColumn = std::min(block.lastColumn, table.colCount() - 1);
    block.lastRow = std::min(block.lastRow, table.rowCount() - 1);
    return block;
}

// One line of text where drawText(room, Qt::AlignLeft | Qt::AlignVCenter)
// puts it, without the line breaking that call runs (a third of a short
// text's first paint). Text wider than the room is the caller's to cut.
void drawLineInRoom(QPainter& painter, const QRect& room, const QString& text) {
    const QFontMetricsF metrics(painter.font());
    const qreal lineHeight = std::ceil(metrics.ascent() + metrics.descent());
    const QPointF baseline(room.left(),
                           room.top() + (room.height() - lineHeight) / 2 + metrics.ascent());
    if (lineHeight <= room.height()) {
        painter.drawText(baseline, text);
        return;
    }
    painter.save();
    painter.setClipRect(room, Qt::IntersectClip);
    painter.drawText(baseline, text);
    painter.restore();
}

} // namespace

QFont captionFont(const QFont& font) {
    QFont caption = font;
    // A font sized in pixels (the export's) has no point size to shrink.
    if (font.pointSizeF() > 0)
        caption.setPointSizeF(font.pointSizeF() * 0.85);
    else if (font.pixelSize() > 0)
        caption.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * 0.85))));
    return caption;
}

HeaderLines headerLines(const QFont& font, int dayWidth) {
    // A day number must fit with a pixel of air on each side; a weekday
    // letter above it wants the column a little wider still, or the two
    // lines read as one blur.
    HeaderLines lines;
    // Two digits of at least a pixel each and that air take five pixels:
    // narrower days need no font loaded to know that nothing fits.
    if (dayWidth < 5)
        return lines;
    const QFontMetrics metrics(captionFont(font));
    const int numberWidth = metrics.horizontalAdvance(QStringLiteral("28")) + 3;
    lines.dayNumbers = dayWidth >= numberWidth;
    lines.weekdayLetters = dayWidth >= numberWidth + 4;
    return lines;
}

int headerHeight(const QFont& font, int dayWidth, bool calendar, int rowHeight) {
    if (!calendar)
        return rowHeight;
    const HeaderLines lines = headerLines(font, dayWidth);
    return rowHeight + (lines.dayNumbers ? CaptionLineHeight : 0) +
           (lines.weekdayLetters ? CaptionLineHeight : 0);
}

QString visibleLabelText(const QByteArray& label, int width) {
    // A character takes at least a pixel and at most four bytes: what lies
    // beyond that can never show, however long the label is.
    const int characters = std::max(width, 0) + 1;
    QString text = QString::fromUtf8(label.left(qsizetype(characters) * 4));
    text.truncate(characters);
    return text;
}

// The clash mark over day columns first..last, starting at x: each day half
// dark, half light; a day too narrow for two halves is one of the two by
// its column, so that the pattern stays put under partial repaints.
static void paintClashMark(QPainter& painter, int x, int y, int first, int last, int dayWidth) {
    for (int col = first; col <= last; ++col) {
        const int left = x + (col - first) * dayWidth;
        if (dayWidth >= 4) {
            const int half = dayWidth / 2;
            painter.fillRect(QRect(left, y, half, 2), ClashMarkDark);
            painter.fillRect(QRect(left + half, y, dayWidth - half, 2), ClashMarkLight);
        } else {
            painter.fillRect(QRect(left, y, dayWidth, 2), col % 2 ? ClashMarkLight : ClashMarkDark);
        }
    }
}

namespace {

constexpr std::array<DayKind, 5> EveryDayKind{DayKind::Working, DayKind::Weekend, DayKind::Holiday,
                                              DayKind::Closure, DayKind::Downtime};

// Where a bar's own colour has less than 3:1 against the row behind it (a
// yellow bar on a white row, a black one on a dark row; the row's free-day
// tint counts), the bar gets the look's outline: along its top and bottom
// over those days, and across its ends where they lie on such a day. Each
// day decides for itself, so a partial repaint draws what a whole one does,
// and a bar with enough contrast stays as it always was.
class BarOutline {
public:
    // The block's columns start at `firstColumn`.
    BarOutline(QPainter& painter, const PlanLook& look, int firstColumn, int dayWidth)
        : painter(painter)
        , look(look)
        , firstColumn(firstColumn)
        , dayWidth(dayWidth) {}

    // `bar` shows day columns first..last of a row whose cells are `cells`,
    // in `color` (code `code`) on `background`; `kinds` are the kinds of day
    // of the block's columns in that row's calendar.
    void paint(const QRect& bar, const QColor& color, unsigned code, const QColor& background,
               int first, int last, const std::vector<QByteArray>& cells,
               const std::vector<DayKind>& kinds) const {
        const Weak weak = weakDays(color, background);
        if (std::none_of(weak.begin(), weak.end(), [](bool each) { return each; }))
            return;
        const auto weakAt = [&](int col) { return weak[size_t(kinds[size_t(col - firstColumn)])]; };
        const auto xOf = [&](int col) { return bar.left() + (col - first) * dayWidth; };
        int from = -1;
        for (int col = first; col <= last + 1; ++col) {
            if (col <= last && weakAt(col)) {
                if (from < 0)
                    from = col;
                continue;
            }
            if (from >= 0) {
                const int width = (col - from) * dayWidth;
                painter.fillRect(QRect(xOf(from), bar.top(), width, 1), look.outline);
                painter.fillRect(QRect(xOf(from), bar.bottom(), width, 1), look.outline);
                from = -1;
            }
        }
        // The bar's own ends, where the day beside holds no more of it (also
        // outside the block: a partial repaint draws no end inside a bar).
        const auto continues = [&](int col) {
            unsigned other = 0;
            return col >= 1 && col < int(cells.size()) &&
                   barColorOfText(cells[size_t(col)], &other) && other == code;
        };
        if (weakAt(first) && !continues(first - 1))
            painter.fillRect(QRect(bar.left(), bar.top(), 1, bar.height()), look.outline);
        if (weakAt(last) && !continues(last + 1))
            painter.fillRect(QRect(bar.right(), bar.top(), 1, bar.height()), look.outline);
    }

private:
    using Weak = std::array<bool, EveryDayKind.size()>;
    using Luminances = std::array<double, EveryDayKind.size()>;

    // For each kind of day, whether `color` needs the outline on
    // `background` tinted so. The luminances of a background's kinds of
    // day are worked out once per paint (a paint has two or three).
    Weak weakDays(const QColor& color, const QColor& background) const {
        const QRgb key = background.rgb();
        auto ground = std::find_if(m_grounds.begin(), m_grounds.end(),
                                   [key](const auto& each) { return each.first == key; });
        if (ground == m_grounds.end()) {
            Luminances luminances{};
            for (DayKind kind : EveryDayKind)
                luminances[size_t(kind)] = relativeLuminance(look.freeDay(background, kind));
            m_grounds.emplace_back(key, luminances);
            ground = m_grounds.end() - 1;
        }
        const double bar = relativeLuminance(color);
        Weak weak{};
        for (size_t kind = 0; kind < weak.size(); ++kind)
            weak[kind] = luminanceContrast(bar, ground->second[kind]) < PlanLook::ShapeContrast;
        return weak;
    }

    QPainter& painter;
    const PlanLook& look;
    int firstColumn;
    int dayWidth;
    mutable std::vector<std::pair<QRgb, Luminances>> m_grounds;
};

} // namespace

void paintDayCells(QPainter& painter, const PlanTable& table, const PlanPaintSettings& settings,
                   const PlanLook& look, const PlanClashes& clashes, const CellBlock& area) {
    const CellBlock block = clampedToTable(table, settings, area);
    if (block.lastColumn < block.firstColumn || block.lastRow < block.firstRow)
        return;
    const int dayWidth = settings.dayWidth;
    const int rowHeight = settings.rowHeight;
    const int columns = block.lastColumn - block.firstColumn + 1;
    const int rows = block.lastRow - block.firstRow + 1;
    const auto xOf = [&](int col) {
        return block.origin.x() + (col - block.firstColumn) * dayWidth;
    };
    const auto yOf = [&](int row) { return block.origin.y() + (row - block.firstRow) * rowHeight; };

    // Free days as bands of whole columns, found once for all rows of a
    // calendar (the workshop's, and a group's own where a downtime names it),
    // with the kind of each column's day for the bars' outlines.
    struct CalendarBands {
        const WorkCalendar* calendar;
        std::vector<FreeBand> bands;
        std::vector<DayKind> kinds;
        RowStrips strips;
    };
    std::vector<std::unique_ptr<CalendarBands>> bandSets;
    const auto bandsOfRow = [&](int row) -> CalendarBands& {
        const WorkCalendar* calendar = calendarOfRow(table, settings, row);
        for (const auto& set : bandSets) {
            if (set->calendar == calendar)
                return *set;
        }
        std::vector<FreeBand> found =
            freeBands(settings, calendar, look, block.firstColumn, block.lastColumn);
        std::vector<DayKind> kinds(size_t(columns), DayKind::Working);
        for (const FreeBand& band : found)
            std::fill(kinds.begin() + (band.first - block.firstColumn),
                      kinds.begin() + (band.last - block.firstColumn + 1), band.kind);
        const size_t count = found.size();
        bandSets.push_back(std::make_unique<CalendarBands>(CalendarBands{
            calendar, std::move(found), std::move(kinds), RowStrips(painter, count)}));
        return *bandSets.back();
    };
    const BarOutline outline(painter, look, block.firstColumn, dayWidth);
    const QRect rowsArea(xOf(block.firstColumn), yOf(block.firstRow), columns * dayWidth,
                         rows * rowHeight);
    for (int row = block.firstRow; row <= block.lastRow; ++row) {
        CalendarBands& rowBands = bandsOfRow(row);
        const std::vector<FreeBand>& bands = rowBands.bands;
        RowStrips& strips = rowBands.strips;
        const QColor background = rowBackground(row, settings, look);
        const QRect rowRect(rowsArea.left(), yOf(row), rowsArea.width(), rowHeight);
        if (strips.used() && background.alpha() == 255) {
            const QPixmap& strip = strips.of(
                background,
                [&](QPainter& stripPainter) {
                    for (const FreeBand& band : bands)
                        stripPainter.fillRect(QRect(xOf(band.first) - rowsArea.left(), 0,
                                                    (band.last - band.first + 1) * dayWidth, 1),
                                              look.freeDay(background, band.kind));
                },
                rowsArea.width());
            painter.drawTiledPixmap(rowRect, strip);
        } else {
            painter.fillRect(rowRect, background);
            for (const FreeBand& band : bands)
                painter.fillRect(QRect(xOf(band.first), yOf(row),
                                       (band.last - band.first + 1) * dayWidth, rowHeight),
                                 look.freeDay(background, band.kind));
        }
        if (row == settings.currentRow && look.cursorColumn >= block.firstColumn &&
            look.cursorColumn <= block.lastColumn) {
            const auto band = std::find_if(bands.begin(), bands.end(), [&](const FreeBand& each) {
                return look.cursorColumn >= each.first && look.cursorColumn <= each.last;
            });
            painter.fillRect(
                QRect(xOf(look.cursorColumn), yOf(row), dayWidth, rowHeight),
                look.freeDay(look.highlight, band == bands.end() ? DayKind::Working : band->kind));
        }
    }

    const bool barsFit = rowHeight > 4;
    for (int row = block.firstRow; row <= block.lastRow; ++row) {
        const std::vector<QByteArray>& cells = table.rowCells(row);
        const int y = yOf(row);
        const QColor background = rowBackground(row, settings, look);
        const std::vector<DayKind>& kinds = bandsOfRow(row).kinds;
        const bool rowClashes = clashes.clashDays(row) > 0;
        int runStart = -1;
        unsigned runCode = 0;
        const QByteArray* lastText = nullptr;
        bool lastIsBar = false;
        unsigned lastCode = 0;

        // The run of one colour up to `end`, drawn; called only for a run.
        const auto paintRun = [&](int end) {
            if (barsFit) {
                const QRect bar(xOf(runStart), y + 2, (end - runStart + 1) * dayWidth,
                                rowHeight - 4);
                const QColor color = colorOfCode(runCode);
                painter.fillRect(bar, color);
                outline.paint(bar, color, runCode, background, runStart, end, cells, kinds);
                for (int col = runStart; rowClashes && col <= end; ++col) {
                    if (!clashes.clashes(col, row))
                        continue;
                    int last = col;
                    while (last < end && clashes.clashes(last + 1, row))
                        ++last;
                    paintClashMark(painter, xOf(col), y, col, last, dayWidth);
                    col = last;
                }
            }
        };
        // Most cells close no run: the test stays here, in the loop.
        const auto closeRun = [&](int end) {
            if (runStart < 0)
                return;
            paintRun(end);
            runStart = -1;
        };

        for (int col = block.firstColumn; col <= block.lastColumn; ++col) {
            const QByteArray& text = cells[static_cast<size_t>(col)];
            if (text.isEmpty()) {
                closeRun(col - 1);
                continue;
            }
            // Neighbouring cells of an order hold the same text: read it once.
            if (!lastText || *lastText != text) {
                lastIsBar = barColorOfText(text, &lastCode);
                lastText = &text;
            }
            if (!lastIsBar) {
                closeRun(col - 1);
                const bool cursor = isCursorCell(col, row, settings, look);
                drawCellText(painter, QRect(xOf(col), y, dayWidth, rowHeight), text,
                             cursor ? look.highlightedText : look.text);
                continue;
            }
            if (runStart >= 0 && lastCode == runCode)
                continue;
            closeRun(col - 1);
            runStart = col;
            runCode = lastCode;
        }
        closeRun(block.lastColumn);
    }

    paintOrderMarks(painter, table, settings, look, block);
    const int today = todayColumn(settings);
    if (today >= block.firstColumn && today <= block.lastColumn) {
        const QRect cell(xOf(today), yOf(block.firstRow), dayWidth, rows * rowHeight);
        painter.fillRect(stripeOf(cell), look.today);
    }
    paintLinkArrows(painter, table, settings, look, block);
}

void paintHeaderRow(QPainter& painter, const PlanPaintSettings& settings, const PlanLook& look,
                    int firstColumn, int lastColumn, int x, int height) {
    if (lastColumn < firstColumn)
        return;
    const int dayWidth = settings.dayWidth;
    const int columns = lastColumn - firstColumn + 1;
    const auto xOf = [&](int col) { return x + (col - firstColumn) * dayWidth; };
    const int right = xOf(lastColumn + 1);
    painter.fillRect(QRect(x, 0, columns * dayWidth, height), look.fixed);
    painter.fillRect(QRect(x, height - 1, columns * dayWidth, 1), look.line);
    const QDate base = settings.baseDate;
    if (!base.isValid())
        return;

    painter.save();
    const QFont font = captionFont(settings.font);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int monthLine = std::min(height, settings.rowHeight);
    const HeaderLines lines = look.calendar ? headerLines(settings.font, dayWidth) : HeaderLines{};
    const bool numbersFit = lines.dayNumbers && height >= monthLine + CaptionLineHeight;
    const bool lettersFit = lines.weekdayLetters && height >= monthLine + 2 * CaptionLineHeight;
    const int numberTop = monthLine;
    const int letterTop = monthLine + CaptionLineHeight;

    // Free days and day separators in the lines below the month names.
    if (numbersFit) {
        for (int col = firstColumn; col <= lastColumn; ++col) {
            const QRect below(xOf(col), monthLine, dayWidth, height - 1 - monthLine);
            const DayKind kind = dayKindOf(settings, col);
            if (kind != DayKind::Working)
                painter.fillRect(below, look.freeDay(look.fixed, kind));
            painter.fillRect(QRect(below.left(), below.top(), 1, below.height()),
                             look.line.lighter(130));
        }
        painter.fillRect(QRect(x, monthLine, columns * dayWidth, 1), look.line.lighter(130));
    }

    // Today's stripe runs through the whole row, under the captions: a
    // month name or week number over it stays readable on its own ground.
    const int today = todayColumn(settings);
    const bool todayHere = today >= firstColumn && today <= lastColumn;
    if (todayHere)
        painter.fillRect(stripeOf(QRect(xOf(today), 0, dayWidth, height)), look.today);
    const auto drawCaption = [&](const QRect& room, const QString& text, int textWidth) {
        if (todayHere)
            painter.fillRect(QRect(room.left() - 1, 1, textWidth + 2, std::max(monthLine - 2, 0)),
                             look.fixed);
        painter.setPen(look.fixedText);
        drawLineInRoom(painter, room, text);
    };

    // Month names from each month's first visible day to the next month;
    // week numbers at Mondays where the line has room left.
    // Every week number starts with this: a week with less room is skipped
    // unmeasured (at narrow days, all of them).
    const int weekPrefixWidth =
        look.calendar ? metrics.horizontalAdvance(QStringLiteral("KW ")) : 0;
    int col = firstColumn;
    while (col <= lastColumn) {
        const QDate date = dateOfColumn(base, col);
        const int nextMonth = col + date.daysInMonth() - date.day() + 1;
        const int left = xOf(col);
        const int monthEnd = std::min(xOf(nextMonth), right);
        // Each month's captions depend on that month alone.
        int usedUntil = left;
        if (date.day() == 1)
            painter.fillRect(QRect(left, 0, 1, height - 1), look.line);
        const QString name = DateText::monthCaption(date);
        const int nameWidth = metrics.horizontalAdvance(name);
        if (monthEnd - left - 4 >= nameWidth) {
            drawCaption(QRect(left + 3, 0, monthEnd - left - 4, monthLine), name, nameWidth);
            usedUntil = left + 3 + nameWidth + 6;
        }
        if (look.calendar) {
            for (int day = col; day < std::min(nextMonth, lastColumn + 1); ++day) {
                const QDate monday = dateOfColumn(base, day);
                if (monday.dayOfWeek() != 1)
                    continue;
                const int textLeft = xOf(day) + 2;
                const int room = std::min(xOf(day + 7), monthEnd) - textLeft - 2;
                if (textLeft < usedUntil || room < weekPrefixWidth)
                    continue;
                const QString week = QStringLiteral("KW %1").arg(monday.weekNumber());
                const int weekWidth = metrics.horizontalAdvance(week);
                if (room < weekWidth)
                    continue;
                drawCaption(QRect(textLeft, 0, room, monthLine), week, weekWidth);
                usedUntil = textLeft + weekWidth + 6;
            }
        }
        col = nextMonth;
    }

    static const char Letters[] = "MDMDFSS";
    const auto letterOf = [&](int day) {
        return QString(QChar(Letters[dateOfColumn(base, day).dayOfWeek() - 1]));
    };
    if (numbersFit || lettersFit) {
        std::optional<CaptionTexts> forThisPaint;
        CaptionTexts& captions = settings.captions ? *settings.captions : forThisPaint.emplace();
        painter.setPen(look.fixedText);
        for (int day = firstColumn; day <= lastColumn; ++day) {
            if (day == today)
                continue;
            if (numbersFit)
                captions.drawCentred(painter,
                                     QRect(xOf(day), numberTop, dayWidth, CaptionLineHeight),
                                     QString::number(dateOfColumn(base, day).day()));
            if (lettersFit)
                captions.drawCentred(painter,
                                     QRect(xOf(day), letterTop, dayWidth, CaptionLineHeight),
                                     letterOf(day));
        }
    }

    // Today's day number and weekday letter: on the marker colour, in the
    // look's text for it (white on the light look's dark red).
    if (todayHere && (numbersFit || lettersFit)) {
        QFont bold = font;
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(look.todayText);
        if (numbersFit) {
            const QRect number(xOf(today), numberTop, dayWidth, CaptionLineHeight);
            painter.fillRect(number, look.today);
            painter.drawText(number, Qt::AlignCenter,
                             QString::number(dateOfColumn(base, today).day()));
        }
        if (lettersFit) {
            const QRect letter(xOf(today), letterTop, dayWidth, CaptionLineHeight);
            painter.fillRect(letter, look.today);
            painter.drawText(letter, Qt::AlignCenter, letterOf(today));
        }
    }
    painter.restore();
}

void paintLabelColumn(QPainter& painter, const PlanTable& table, const PlanPaintSettings& settings,
                      const PlanLook& look, const PlanClashes& clashes, int firstRow, int lastRow,
                      int y, int width) {
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, table.rowCount() - 1);
    const int rowHeight = settings.rowHeight;
    const bool todayHere = todayColumn(settings) == 0;
    painter.save();
    painter.setFont(settings.font);
    for (int row = firstRow; row <= lastRow; ++row) {
        const QRect cell(0, y + (row - firstRow) * rowHeight, width, rowHeight);
        const int days = clashes.clashDays(row);
        painter.fillRect(cell, days > 0 ? look.clashLabel : look.fixed);
        painter.fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), look.line);
        painter.fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), look.line);

        const QByteArray& label = table.cell(0, row);
        unsigned code = 0;
        if (barColorOfText(label, &code)) {
            // A label of digits alone draws like a day cell.
            painter.fillRect(cell.adjusted(0, 2, 0, -2), colorOfCode(code));
        } else if (!label.isEmpty()) {
            QRect room = cell.adjusted(2, 0, -2, 0);
            if (settings.orderMarks && settings.orderMarks->of(row).late)
                room = paintLateMark(painter, cell, room, look);
            if (days > 0) {
                // The count of clashing days, readable without pointing.
                const QString count = QString::number(days);
                QFont bold = settings.font;
                bold.setBold(true);
                const int badgeWidth = QFontMetrics(bold).horizontalAdvance(count) + 6;
                const QRect badge(cell.right() - badgeWidth - 1, cell.top() + 2, badgeWidth,
                                  cell.height() - 4);
                painter.fillRect(badge, ClashMarker);
                painter.setFont(bold);
                painter.setPen(Qt::white);
                painter.drawText(badge, Qt::AlignCenter, count);
                painter.setFont(settings.font);
                room.setRight(badge.left() - 2);
            }
            painter.save();
            painter.setClipRect(room);
            painter.setPen(look.fixedText);
            // A label longer than its room ends in "…". A pixel to spare
            // covers the rounding of a known width.
            const int knownWidth = settings.labelWidths
                                       ? settings.labelWidths->wholeWidth(
                                             label, settings.font, painter.device()->logicalDpiY())
                                       : -1;
            const QString shown = visibleLabelText(label, room.width());
            const QString text =
                knownWidth >= 0 && knownWidth < room.width()
                    ? shown
                    : elidedToWidth(QFontMetrics(painter.font()), shown, room.width());
            drawLineInRoom(painter, room, text);
            painter.restore();
        }
        if (todayHere)
            painter.fillRect(stripeOf(cell), look.today);
    }
    painter.restore();
}

void paintCorner(QPainter& painter, const PlanPaintSettings& settings, const PlanLook& look,
                 const QRect& rect) {
    painter.fillRect(rect, look.fixed);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), look.line);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), look.line);
    if (todayColumn(settings) == 0)
        painter.fillRect(stripeOf(rect), look.today);
}

void paintPlan(QPainter& painter, const PlanTable& table, const PlanPaintSettings& settings,
               int firstColumn, int lastColumn, int firstRow, int lastRow) {
    const PlanClashes clashes(table);
    const PlanLook look;
    painter.save();
    paintCorner(painter, settings, look, QRect(0, 0, settings.labelWidth, settings.headerHeight));
    paintHeaderRow(painter, settings, look, firstColumn, lastColumn, settings.labelWidth,
                   settings.headerHeight);
    paintLabelColumn(painter, table, settings, look, clashes, firstRow, lastRow,
                     settings.headerHeight, settings.labelWidth);
    paintDayCells(painter, table, settings, look, clashes,
                  CellBlock{firstColumn, lastColumn, firstRow, lastRow,
                            QPoint(settings.labelWidth, settings.headerHeight)});
    painter.restore();
}

} // namespace korvelund
