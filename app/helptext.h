#pragma once

#include <QString>

namespace korvelund {

// The short German help the F1 window shows: the fields, the keys, the
// first five minutes and where the plan is kept (`folder`).
QString helpHtml(const QString& folder);

} // namespace korvelund
