#pragma once

#include <QString>

class QWidget;

namespace korvelund {

class UserMessages;

// "Gemeinsamer Plan…": sets or clears the server in SERVER.INI of
// `configFolder`; the choice counts from the next start. The dialog is
// window-modal and deletes itself; it is named "dlgSharedPlan".
void openServerChoiceDialog(QWidget* parent, const QString& configFolder, UserMessages& messages);

} // namespace korvelund
