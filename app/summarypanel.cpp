#include "summarypanel.h"

#include "cellwidth.h"
#include "elidinglineedit.h"
#include "updownbuttons.h"
#include "wrappingbutton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace korvelund {

namespace {

// The size that the coordinates in the constructor refer to: the last sort button ends at 1246 +
// 180 = 1426, just inside 1431.
constexpr int DesignWidth = 1431;
constexpr int DesignHeight = 50;

// The widest day summary the fields are sized for: the longest wording with
// three-digit numbers.
QLineEdit* summaryField() {
    auto* field = new ElidingLineEdit;
    field->setWidestText(QStringLiteral("00.00.0000, 000 Tage seit Ende, kein Auftrag aktiv"));
    return field;
}

// Alt and a letter of its caption presses a sort button; the letters are
// free of the fields' and the summaries' (S, D, N, F, G, B, M, C).
QString sortCaption(SortKey key) {
    const QString caption = SortOrdersCommand::caption(key);
    // The search is case-sensitive and marks the first match, so each caption must contain its
    // letter in just this case. A changed caption needs a look at its letter here.
    const QChar letter = key == SortKey::Start      ? u't'
                         : key == SortKey::End      ? u'E'
                         : key == SortKey::Duration ? u'u'
                                                    : u'p';
    return QString(caption).insert(caption.indexOf(letter), u'&');
}

QPushButton* sortButton(SortKey key) {
    auto* button = new WrappingButton(sortCaption(key));
    button->setFocusPolicy(Qt::StrongFocus);
    // Enter on a focused button presses it, as Space does.
    button->setAutoDefault(true);
    return button;
}

} // namespace

SummaryPanel::SummaryPanel(QWidget* parent)
    : AnchoredPanel(DesignWidth, DesignHeight, parent)
    , lblShowDate(new QLabel(QStringLiteral("Daten über &Maus:")))
    , edtShowDate(summaryField())
    , lblShowDateCur(new QLabel(QStringLiteral("Daten über &Cursor:")))
    , edtShowDateCur(summaryField())
    , lblGridSize(new QLabel(QStringLiteral("&Breite der Zellen")))
    , edtGridSize(new QLineEdit(QStringLiteral("8")))
    , UpDownGridSize(new UpDownButtons(edtGridSize, 0, 100, 8))
    , btnSortByStart(korvelund::sortButton(SortKey::Start))
    , btnSortByEnd(korvelund::sortButton(SortKey::End))
    , btnSortByDuration(korvelund::sortButton(SortKey::Duration))
    , btnSortByName(korvelund::sortButton(SortKey::Group)) {
    setObjectName(QStringLiteral("pnlTop"));
    place(lblShowDate, 16, 8, 93, 15);
    place(edtShowDate, 16, 24, 232, 23, Anchor::LeftElastic);
    place(lblShowDateCur, 264, 8, 99, 15);
    place(edtShowDateCur, 264, 24, 256, 23, Anchor::LeftElastic);
    place(lblGridSize, 536, 8, 85, 15);
    place(edtGridSize, 536, 24, 48, 23);
    place(UpDownGridSize, 584, 24, 17, 23);
    place(btnSortByStart, 694, 8, 180, 39, Anchor::Right);
    place(btnSortByEnd, 878, 8, 180, 39, Anchor::Right);
    place(btnSortByDuration, 1062, 8, 180, 39, Anchor::Right);
    place(btnSortByName, 1246, 8, 180, 39, Anchor::Right);

    // Each field is called by its caption (without the colon); the caption's
    // mnemonic (Alt+letter) moves to the field.
    const QList<std::tuple<QLabel*, QWidget*, QString>> captions{
        {lblShowDate, edtShowDate, QStringLiteral("Daten über Maus")},
        {lblShowDateCur, edtShowDateCur, QStringLiteral("Daten über Cursor")},
        {lblGridSize, edtGridSize, QStringLiteral("Breite der Zellen")},
    };
    for (const auto& [caption, field, name] : captions) {
        caption->setBuddy(field);
        field->setAccessibleName(name);
    }
    UpDownGridSize->nameAfter(QStringLiteral("Breite der Zellen"));
    // The arrows run from 0 to 100 as they always did; the width kept is 1 to 24.
    UpDownGridSize->setAcceptedRange(MinCellWidth, MaxCellWidth);

    const QList<QPair<QObject*, const char*>> names{
        {lblShowDate, "lblShowDate"},       {edtShowDate, "edtShowDate"},
        {lblShowDateCur, "lblShowDateCur"}, {edtShowDateCur, "edtShowDateCur"},
        {lblGridSize, "lblGridSize"},       {edtGridSize, "edtGridSize"},
        {UpDownGridSize, "UpDownGridSize"}, {btnSortByStart, "btnSortByStart"},
        {btnSortByEnd, "btnSortByEnd"},     {btnSortByDuration, "btnSortByDuration"},
        {btnSortByName, "btnSortByName"},
    };
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));
}

// Sorting by group belongs to btnSortByName, whatever its name suggests.
QPushButton* SummaryPanel::sortButton(SortKey key) const {
    switch (key) {
    case SortKey::Start:
        return btnSortByStart;
    case SortKey::End:
        return btnSortByEnd;
    case SortKey::Duration:
        return btnSortByDuration;
    case SortKey::Group:
        return btnSortByName;
    }
    // Reached only by a value outside the four keys. The switch has no default, so a compiler can
    // warn when a new key is not handled.
    return nullptr;
}

// The arrows are left out: their field is in the list, and the width can be typed there.
QList<QWidget*> SummaryPanel::tabOrder() const {
    return {edtShowDate,  edtShowDateCur,    edtGridSize,  btnSortByStart,
            btnSortByEnd, btnSortByDuration, btnSortByName};
}

void SummaryPanel::showPointerDay(const QString& summary) {
    if (edtShowDate->text() == summary)
        return;
    edtShowDate->setText(summary);
    edtShowDate->setCursorPosition(0);
}

void SummaryPanel::showCursorDay(const QString& summary) {
    // Shown again after every command: set, it would lay out and repaint.
    if (edtShowDateCur->text() == summary)
        return;
    edtShowDateCur->setText(summary);
    edtShowDateCur->setCursorPosition(0);
}

void SummaryPanel::showDayWidth(int width) {
    int shown = 0;
    // The field is compared as a number, not as text, so what the user is typing is not rewritten
    // under the text cursor. A text that does not parse is replaced.
    if (parseCellWidthText(edtGridSize->text(), &shown) && shown == width)
        return;
    // Without the blocker, setText() would send textChanged, and a width that was only being shown
    // would come back as if typed.
    const QSignalBlocker blocker(edtGridSize);
    edtGridSize->setText(QString::number(width));
}

// Both summaries stay as they are, since they only show the plan; the arrows go with the width
// field because they change it.
void SummaryPanel::setEditingEnabled(bool enabled) {
    for (QWidget* control : QList<QWidget*>{btnSortByStart, btnSortByEnd, btnSortByDuration,
                                            btnSortByName, edtGridSize, UpDownGridSize})
        control->setEnabled(enabled);
}

} // namespace korvelund
