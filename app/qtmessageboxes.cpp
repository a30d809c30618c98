/*
 * Shows messages and questions as modal boxes over the active window; each call returns only once
 * the box is closed.
 */
#include "qtmessageboxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace korvelund {

void QtMessageBoxes::showError(const QString& message) {
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Korvelund"), message,
                          QMessageBox::Ok);
}

void QtMessageBoxes::showInformation(const QString& message) {
    QMessageBox::information(QApplication::activeWindow(), QStringLiteral("Korvelund"), message,
                             QMessageBox::Ok);
}

int QtMessageBoxes::ask(const QString& question, const QStringList& answers) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Korvelund"), question,
                    QMessageBox::NoButton, QApplication::activeWindow());
    // Kept in the order of the answers, so a button's position here is the index to return; the
    // first answer is the default button.
    QList<QAbstractButton*> buttons;
    for (const QString& answer : answers)
        buttons << box.addButton(answer, QMessageBox::AcceptRole);
    if (!buttons.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
    box.exec();
    const qsizetype chosen = buttons.indexOf(box.clickedButton());
    // A box closed without one of these buttons gives -1 from indexOf(), which becomes 0, the
    // first answer. An empty list of answers gives 0 as well.
    return chosen < 0 ? 0 : static_cast<int>(chosen);
}

} // namespace korvelund
