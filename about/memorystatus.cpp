#include "memorystatus.h"

#include <QFile>
#include <QHash>

#include <limits>

namespace korvelund {

namespace {

// "Name:   12345 kB" → bytes under "Name". Lines of another shape are skipped.
QHash<QByteArray, quint64> parseFields(QByteArrayView text) {
    QHash<QByteArray, quint64> fields;
    for (const QByteArray& line : text.toByteArray().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        if (parts.isEmpty() || parts.size() > 2)
            continue;
        bool ok = false;
        const quint64 number = parts[0].toULongLong(&ok);
        if (!ok)
            continue;
        quint64 unit = 1;
        if (parts.size() == 2) {
            if (parts[1].compare("kB", Qt::CaseInsensitive) != 0)
                continue;
            unit = 1024;
        }
        if (number > std::numeric_limits<quint64>::max() / unit)
            continue;
        fields.insert(name, number * unit);
    }
    return fields;
}

} // namespace

std::optional<MemoryStatus> MemoryStatus::fromMeminfo(QByteArrayView text) {
    const QHash<QByteArray, quint64> fields = parseFields(text);
    const quint64 total = fields.value("MemTotal");
    if (total == 0)
        return std::nullopt;

    quint64 available = 0;
    if (fields.contains("MemAvailable"))
        available = fields.value("MemAvailable");
    else if (fields.contains("MemFree"))
        available = fields.value("MemFree") + fields.value("Buffers") + fields.value("Cached");
    else
        return std::nullopt;
    // The fallback sum counts caches the kernel may also report elsewhere;
    // never show more available than there is.
    available = qMin(available, total);

    MemoryStatus status;
    status.totalPhys = total;
    status.availPhys = available;
    const quint64 used = total - available;
    // Beyond some 180 PB the product would overflow; scale the divisor instead.
    const quint64 load = used <= std::numeric_limits<quint64>::max() / 100 ? used * 100 / total
                                                                           : used / (total / 100);
    status.memoryLoad = static_cast<quint32>(load);
    return status;
}

std::optional<MemoryStatus> MemoryStatus::readMeminfo(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // /proc files report a size of 0, so read until the end rather than by size.
    return fromMeminfo(file.readAll());
}

} // namespace korvelund
