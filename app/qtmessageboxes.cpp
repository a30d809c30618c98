#include "qtmessageboxes.h"

#include <QApplication>
#include <QMessageBox>

namespace korvelund {

void QtMessageBoxes::showError(const QString& message) {
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Korvelund"), message,
                          QMessageBox::Ok);
}

void QtMessageBoxes::showInformation(const QString& message) {
    QMessageBox::information(QApplication::activeWindow(), QStringLiteral("Korvelund"), message,
                             QMessageBox::Ok);
}

} // namespace korvelund
