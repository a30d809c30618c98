#pragma once

#include <QList>
#include <QStringList>

namespace korvelund {

// The statements that bring the schema "korvelund" from level n - 1 to n,
// as element n - 1. Never change one that was released; add the next.
const QList<QStringList>& schemaMigrations();

// Level 4: order numbers, the next number and what is known of each order
// (ordernumbersmigration.cpp).
QStringList orderNumbersMigration();
// Level 5: writes only through the schema owner's functions, which keep the
// history honest (writefunctionsmigration.cpp).
QStringList writeFunctionsMigration();

} // namespace korvelund
