#include "syscallfaults.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int MaxNames = 4096;

struct Faults {
    bool armed = false;
    bool kill = false;
    int failAt = 0;
    int error = 0;
    int count = 0;
    const char* names[MaxNames] = {};
};

Faults& faults() {
    static Faults state;
    return state;
}

// True when this call is the one to fail; counts it while armed.
bool failsNow(const char* name) {
    Faults& f = faults();
    if (!f.armed)
        return false;
    if (f.count < MaxNames)
        f.names[f.count] = name;
    if (++f.count != f.failAt)
        return false;
    if (f.kill)
        ::raise(SIGKILL);
    errno = f.error;
    return true;
}

template <typename Function> Function real(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

mode_t modeOf(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

} // namespace

namespace korvelund::test::syscallfaults {

void arm(int failAt, int error, bool kill) {
    Faults& f = faults();
    f.count = 0;
    f.failAt = failAt;
    f.error = error;
    f.kill = kill;
    f.armed = true;
}

int disarm() {
    faults().armed = false;
    return faults().count;
}

QStringList calls() {
    QStringList names;
    const Faults& f = faults();
    for (int i = 0; i < f.count && i < MaxNames; ++i)
        names << QString::fromLatin1(f.names[i]);
    return names;
}

void armFromEnvironment() {
    if (const char* at = std::getenv("KORVELUND_KILL_AT_CALL"))
        arm(std::atoi(at), 0, true);
}

} // namespace korvelund::test::syscallfaults

// The stand-ins. Each fails when its turn has come, else calls the C library.
#define KORVELUND_FAULTY(result, name, params, args)                                               \
    extern "C" result name params {                                                                \
        if (failsNow(#name))                                                                       \
            return -1;                                                                             \
        static const auto call = real<result(*) params>(#name);                                    \
        return call args;                                                                          \
    }

#define KORVELUND_FAULTY_OPEN(name, params, fixed, args)                                           \
    extern "C" int name params {                                                                   \
        va_list list;                                                                              \
        va_start(list, flags);                                                                     \
        const mode_t mode = modeOf(flags, list);                                                   \
        va_end(list);                                                                              \
        if (failsNow(#name))                                                                       \
            return -1;                                                                             \
        static const auto call = real<int(*) fixed>(#name);                                        \
        return call args;                                                                          \
    }

KORVELUND_FAULTY_OPEN(open, (const char* path, int flags, ...), (const char*, int, ...),
                      (path, flags, mode))
KORVELUND_FAULTY_OPEN(open64, (const char* path, int flags, ...), (const char*, int, ...),
                      (path, flags, mode))
KORVELUND_FAULTY_OPEN(openat, (int dir, const char* path, int flags, ...),
                      (int, const char*, int, ...), (dir, path, flags, mode))
KORVELUND_FAULTY_OPEN(openat64, (int dir, const char* path, int flags, ...),
                      (int, const char*, int, ...), (dir, path, flags, mode))
KORVELUND_FAULTY(int, __open_2, (const char* path, int flags), (path, flags))
KORVELUND_FAULTY(int, __open64_2, (const char* path, int flags), (path, flags))
KORVELUND_FAULTY(int, creat, (const char* path, mode_t mode), (path, mode))
KORVELUND_FAULTY(int, mkstemp, (char* name), (name))
KORVELUND_FAULTY(int, mkstemp64, (char* name), (name))
KORVELUND_FAULTY(int, mkostemp, (char* name, int flags), (name, flags))
KORVELUND_FAULTY(ssize_t, read, (int fd, void* buffer, size_t size), (fd, buffer, size))
KORVELUND_FAULTY(ssize_t, __read_chk, (int fd, void* buffer, size_t size, size_t room),
                 (fd, buffer, size, room))
KORVELUND_FAULTY(ssize_t, write, (int fd, const void* buffer, size_t size), (fd, buffer, size))
KORVELUND_FAULTY(int, fsync, (int fd), (fd))
KORVELUND_FAULTY(int, fdatasync, (int fd), (fd))
KORVELUND_FAULTY(int, faccessat, (int dir, const char* path, int mode, int flags),
                 (dir, path, mode, flags))
KORVELUND_FAULTY(int, fallocate, (int fd, int mode, off_t offset, off_t length),
                 (fd, mode, offset, length))
KORVELUND_FAULTY(int, fallocate64, (int fd, int mode, off64_t offset, off64_t length),
                 (fd, mode, offset, length))
KORVELUND_FAULTY(int, rename, (const char* from, const char* to), (from, to))
KORVELUND_FAULTY(int, renameat, (int fromDir, const char* from, int toDir, const char* to),
                 (fromDir, from, toDir, to))
KORVELUND_FAULTY(int, renameat2,
                 (int fromDir, const char* from, int toDir, const char* to, unsigned flags),
                 (fromDir, from, toDir, to, flags))
KORVELUND_FAULTY(int, unlink, (const char* path), (path))
KORVELUND_FAULTY(int, unlinkat, (int dir, const char* path, int flags), (dir, path, flags))
KORVELUND_FAULTY(int, link, (const char* from, const char* to), (from, to))
KORVELUND_FAULTY(int, mkdir, (const char* path, mode_t mode), (path, mode))
KORVELUND_FAULTY(int, ftruncate, (int fd, off_t length), (fd, length))
KORVELUND_FAULTY(int, fchmod, (int fd, mode_t mode), (fd, mode))
KORVELUND_FAULTY(int, flock, (int fd, int operation), (fd, operation))
KORVELUND_FAULTY(ssize_t, sendfile, (int to, int from, off_t* offset, size_t count),
                 (to, from, offset, count))
KORVELUND_FAULTY(ssize_t, copy_file_range,
                 (int from, off64_t* fromOffset, int to, off64_t* toOffset, size_t count,
                  unsigned flags),
                 (from, fromOffset, to, toOffset, count, flags))

// A close that fails has still closed the descriptor, as on Linux.
extern "C" int close(int fd) {
    static const auto call = real<int (*)(int)>("close");
    const bool fails = failsNow("close");
    const int result = call(fd);
    if (fails) {
        errno = faults().error;
        return -1;
    }
    return result;
}
