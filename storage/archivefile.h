#pragma once

#include "orderarchive.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace korvelund {

// ARCHIV.INI beside ORDERS.TXT: the plan's archived orders, one section per
// order in the order they were archived. UTF-8 text, LF line ends:
//
//   [Nr 3]
//   Auftrag=Presse|Gehäuse links
//   Start=2027-01-04
//   Dauer=12
//   Farbe=255
//   Fertig=100
//   Liefertermin=2027-01-12
//   Archiviert=2027-01-20
//
// "Auftrag" is group and name, "Farbe" the day cells' colour code as
// ORDERS.TXT holds it; "Liefertermin" only when the order has one. A plan
// that never archived an order has no such file.
struct ArchiveFile {
    static QString fileName() { return QStringLiteral("ARCHIV.INI"); }
    static constexpr qint64 MaxBytes = 4 * 1024 * 1024;

    static QByteArray content(const OrderArchive& archive);
    // What a text holds; whatever cannot be read is left out and named in
    // `problems` ("Zeile 4: …").
    static OrderArchive read(QByteArrayView text, QStringList* problems);
};

} // namespace korvelund
