/*
 * Turns the geometry file's lines into rectangles keyed by control name.
 */
#include "geometryfile.h"

#include "testfiles.h"

#include <QByteArray>
#include <QList>

namespace korvelund::test {

QHash<QString, QRect> readGeometryFile(const QString& path) {
    QHash<QString, QRect> controls;
    for (const QByteArray& line : readBytes(path).split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Drops the empty piece after the final newline; a name listed twice keeps its last
        // rectangle.
        if (fields.size() == 5)
            controls.insert(
                QString::fromUtf8(fields[0]),
                QRect(fields[1].toInt(), fields[2].toInt(), fields[3].toInt(), fields[4].toInt()));
    }
    return controls;
}

} // namespace korvelund::test
