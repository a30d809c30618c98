/*
 * Shows modal message boxes and waits until they are closed. showError() and showInformation()
 * differ only in the icon they pass to showBox(); ask() builds its own box, with one button for
 * each answer, and returns the index of the one chosen. Icons are kept in function-local statics,
 * filled at first use, when the application and its style exist.
 */
#include "qtmessageboxes.h"

#include <QApplication>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

namespace korvelund {

namespace {

// The icon of a kind of box, as Qt's own box shows it; loaded once.
QPixmap boxIcon(QStyle::StandardPixmap icon) {
    static QHash<int, QPixmap> loaded;
    auto found = loaded.constFind(icon);
    if (found == loaded.constEnd()) {
        QStyle* style = QApplication::style();
        const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
        found = loaded.insert(
            icon, style->standardIcon(icon).pixmap(QSize(size, size), qApp->devicePixelRatio()));
    }
    return *found;
}

// The OK button, with the icon the style gives it (none where its buttons
// carry none), loaded once.
QPushButton* okButton() {
    static const QIcon icon = [] {
        QStyle* style = QApplication::style();
        return style->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons)
                   ? style->standardIcon(QStyle::SP_DialogOkButton)
                   : QIcon();
    }();
    // Only the icon is shared: the box takes over the button and deletes it with itself, so each
    // box needs a new one.
    auto* button = new QPushButton(icon, QStringLiteral("OK"));
    button->setObjectName(QStringLiteral("btnMessageOk"));
    return button;
}

void showBox(QStyle::StandardPixmap icon, const QString& message) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QStringLiteral("Korvelund"));
    box.setText(message);
    box.setIconPixmap(boxIcon(icon));
    QPushButton* ok = okButton();
    // Added first, as the box accepts only a button of its own as default or escape button.
    box.addButton(ok, QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

} // namespace

void QtMessageBoxes::showError(const QString& message) {
    showBox(QStyle::SP_MessageBoxCritical, message);
}

void QtMessageBoxes::showInformation(const QString& message) {
    showBox(QStyle::SP_MessageBoxInformation, message);
}

int QtMessageBoxes::ask(const QString& question, const QStringList& answers) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QStringLiteral("Korvelund"));
    box.setText(question);
    box.setIconPixmap(boxIcon(QStyle::SP_MessageBoxQuestion));
    QList<QAbstractButton*> buttons;
    // With two or more answers, all in the accept role, Qt finds no escape button: Escape then
    // leaves the question open.
    for (const QString& answer : answers)
        buttons << box.addButton(answer, QMessageBox::AcceptRole);
    if (!buttons.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
    box.exec();
    // Compared by button, so two answers with the same text stay apart. An empty list gives 0: Qt
    // then adds its own OK button, which is not in the list.
    const qsizetype chosen = buttons.indexOf(box.clickedButton());
    return chosen < 0 ? 0 : static_cast<int>(chosen);
}

} // namespace korvelund
