#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace korvelund {

// The machine's physical memory as the About window shows it: total and
// available bytes and the share in use, in percent.
struct MemoryStatus {
    quint64 totalPhys = 0;
    quint64 availPhys = 0;
    quint32 memoryLoad = 0;

    // Reads the text of /proc/meminfo. Without "MemAvailable" (old kernels) the
    // available memory is "MemFree" + "Buffers" + "Cached". Nothing when the
    // total or the free memory cannot be told.
    static std::optional<MemoryStatus> fromMeminfo(QByteArrayView text);
    // Reads a meminfo file; nothing when it cannot be read or parsed.
    static std::optional<MemoryStatus> readMeminfo(const QString& path);
};

} // namespace korvelund
