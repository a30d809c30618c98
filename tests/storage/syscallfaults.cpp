#include "syscallfaults.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bounds the stored names only: counting goes on past it, so a fault can still be set at call
// 5000.
constexpr int MaxNames = 4096;

// Written by arm(), disarm() and failsNow(). The counter and the names outlive disarm(), so both
// can be read after the run.
struct Faults {
    bool armed = false;
    bool kill = false;
    // Counted from 1: with 3, the third call fails. The counter is raised before it is compared,
    // so 0 is never met.
    int failAt = 0;
    int error = 0;
    int count = 0;
    const char* names[MaxNames] = {};
};

// A local static, so the state is there for whichever call comes first, even one made while the
// program is still loading.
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
    // Equality, not "at least", gives one fault for each arm(): with failAt 3 the third call
    // fails, while the fourth makes the count 4 and goes through, so the caller's clean-up after
    // the fault meets a working disk.
    if (++f.count != f.failAt)
        return false;
    // The signal comes before the real call, so the files stand as the calls before this one left
    // them.
    if (f.kill)
        ::raise(SIGKILL);
    errno = f.error;
    return true;
}

template <typename Function> Function real(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// The mode may be read only when the caller passed one, which open's contract asks for with
// O_CREAT or O_TMPFILE. O_TMPFILE consists of several bits, one of them shared with O_DIRECTORY,
// so all of them must be set: a plain O_DIRECTORY open has no mode to read.
mode_t modeOf(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

// The recorder: with KORVELUND_RECORD_CALLS=LOG and KORVELUND_RECORD_UNDER=
// FOLDER in the environment of a process this is preloaded into, every call
// below that names a path inside FOLDER (or a descriptor opened there) is
// appended to LOG as one line: the call, its path (and a second one), the
// open flags in hex, its result.
struct Recorder {
    // Below 0 the recorder is off, and isUnder() and noteDescriptor() turn everything away.
    int log = -1;
    char under[4096] = {};
    size_t underSize = 0;
    // The strings are owned here: made by strdup in notePath(), freed when the descriptor is
    // closed or its number is opened anew. Descriptors from 4096 on are not followed.
    char* paths[4096] = {}; // by descriptor: the path it was opened under
};

Recorder& recorder() {
    static Recorder state;
    return state;
}

using WriteFunction = ssize_t (*)(int, const void*, size_t);

bool isUnder(const char* path) {
    const Recorder& r = recorder();
    return r.log >= 0 && path && r.underSize > 0 && std::strncmp(path, r.under, r.underSize) == 0 &&
           (path[r.underSize] == '/' || path[r.underSize] == '\0');
}

void writeLine(const char* name, const char* path, const char* second, long flags, long result) {
    static const auto realWrite = real<WriteFunction>("write");
    char line[9000];
    const int size = std::snprintf(line, sizeof line, "%s\t%s\t%s\t%lx\t%ld\n", name, path,
                                   second ? second : "", flags, result);
    // snprintf returns the length the whole text would have had, which can exceed the buffer, so
    // at most 8999 bytes are written.
    if (size > 0)
        realWrite(recorder().log, line, std::min<size_t>(size_t(size), sizeof line - 1));
}

// A call on a path; `opened` >= 0: the descriptor it opened.
void notePath(const char* name, const char* path, long flags, long result, int opened = -1) {
    if (!isUnder(path))
        return;
    const int saved = errno;
    writeLine(name, path, nullptr, flags, result);
    Recorder& r = recorder();
    // A failed open has -1 here: it is logged with that result, but no descriptor is tied to the
    // path. An old entry is freed first, as the number may have been released by a way other than
    // the close below.
    if (opened >= 0 && opened < 4096) {
        std::free(r.paths[opened]);
        r.paths[opened] = ::strdup(path);
    }
    errno = saved;
}

// One end inside the folder is enough, so a rename into it or out of it is logged too.
void notePaths(const char* name, const char* from, const char* to, long result) {
    if (!isUnder(from) && !isUnder(to))
        return;
    const int saved = errno;
    writeLine(name, from, to, 0, result);
    errno = saved;
}

// Only descriptors that notePath() tied to a path are logged; writes to the terminal or to a file
// elsewhere find no entry and are left out.
void noteDescriptor(const char* name, int fd, long result) {
    Recorder& r = recorder();
    if (r.log < 0 || fd < 0 || fd >= 4096 || !r.paths[fd])
        return;
    const int saved = errno;
    writeLine(name, r.paths[fd], nullptr, 0, result);
    errno = saved;
}

void forgetDescriptor(int fd) {
    Recorder& r = recorder();
    if (fd >= 0 && fd < 4096 && r.paths[fd]) {
        std::free(r.paths[fd]);
        r.paths[fd] = nullptr;
    }
}

// Runs when the object is loaded, before main, so a preloaded program needs no call of its own to
// start the recording.
__attribute__((constructor)) void recordFromEnvironment() {
    const char* log = std::getenv("KORVELUND_RECORD_CALLS");
    const char* under = std::getenv("KORVELUND_RECORD_UNDER");
    // A folder name that would not fit with its closing zero leaves the recorder off, which makes
    // the strcpy below fit.
    if (!log || !under || std::strlen(under) >= sizeof recorder().under)
        return;
    using OpenFunction = int (*)(const char*, int, ...);
    static const auto realOpen = real<OpenFunction>("open");
    Recorder& r = recorder();
    std::strcpy(r.under, under);
    r.underSize = std::strlen(under);
    // isUnder() expects the slash after the prefix, so /tmp/plan/ is cut to /tmp/plan.
    while (r.underSize > 1 && r.under[r.underSize - 1] == '/')
        r.under[--r.underSize] = '\0';
    // Set last, when the folder is in place, because a valid descriptor is what switches the
    // recorder on. If the log cannot be opened it stays -1, and nothing is recorded. O_CLOEXEC
    // keeps the log out of programs started from this one.
    r.log = realOpen(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
}

} // namespace

namespace korvelund::test::syscallfaults {

// Old names need no clearing, since calls() reads no further than the new count. With `failAt` 0 a
// run is only counted, which tells how many calls there are to fail one after the other.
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

// Gives at most MaxNames names: after 5000 calls disarm() returns 5000, but the list ends at 4096.
QStringList calls() {
    QStringList names;
    const Faults& f = faults();
    for (int i = 0; i < f.count && i < MaxNames; ++i)
        names << QString::fromLatin1(f.names[i]);
    return names;
}

// A text that is no number becomes 0 and kills nothing. The error is 0 because a killed process
// never gets to see it.
void armFromEnvironment() {
    if (const char* at = std::getenv("KORVELUND_KILL_AT_CALL"))
        arm(std::atoi(at), 0, true);
}

} // namespace korvelund::test::syscallfaults

// The stand-ins. Each fails when its turn has come, else calls the C library
// (and tells the recorder).
#define KORVELUND_FAULTY(result, name, params, args, noted)                                        \
    extern "C" result name params {                                                                \
        if (failsNow(#name))                                                                       \
            return -1;                                                                             \
        static const auto call = real<result(*) params>(#name);                                    \
        const result r = call args;                                                                \
        noted;                                                                                     \
        return r;                                                                                  \
    }

// `flags` must be the last named parameter, as va_start relies on it. The mode is fetched first
// and passed on each time, as 0 when the caller gave none. `fixed` stays variadic because the real
// function is, and must be called as such. The result is given twice: as the logged result and as
// the descriptor to remember.
#define KORVELUND_FAULTY_OPEN(name, params, fixed, args, path)                                     \
    extern "C" int name params {                                                                   \
        va_list list;                                                                              \
        va_start(list, flags);                                                                     \
        const mode_t mode = modeOf(flags, list);                                                   \
        va_end(list);                                                                              \
        if (failsNow(#name))                                                                       \
            return -1;                                                                             \
        static const auto call = real<int(*) fixed>(#name);                                        \
        const int r = call args;                                                                   \
        notePath(#name, path, flags, r, r);                                                        \
        return r;                                                                                  \
    }

// These work only inside the macros above: they use the result `r` and need a parameter called
// `path` or `fd`.
#define KORVELUND_PATH(name) notePath(#name, path, 0, r)
#define KORVELUND_FD(name) noteDescriptor(#name, fd, r)
// For calls that are counted and can fail but are not logged: the reads, faccessat and flock.
#define KORVELUND_NOTHING (void)r

KORVELUND_FAULTY_OPEN(open, (const char* path, int flags, ...), (const char*, int, ...),
                      (path, flags, mode), path)
KORVELUND_FAULTY_OPEN(open64, (const char* path, int flags, ...), (const char*, int, ...),
                      (path, flags, mode), path)
KORVELUND_FAULTY_OPEN(openat, (int dir, const char* path, int flags, ...),
                      (int, const char*, int, ...), (dir, path, flags, mode), path)
KORVELUND_FAULTY_OPEN(openat64, (int dir, const char* path, int flags, ...),
                      (int, const char*, int, ...), (dir, path, flags, mode), path)
KORVELUND_FAULTY(int, __open_2, (const char* path, int flags), (path, flags),
                 notePath("__open_2", path, flags, r, r))
KORVELUND_FAULTY(int, __open64_2, (const char* path, int flags), (path, flags),
                 notePath("__open64_2", path, flags, r, r))
KORVELUND_FAULTY(int, creat, (const char* path, mode_t mode), (path, mode),
                 notePath("creat", path, O_CREAT | O_WRONLY | O_TRUNC, r, r))
KORVELUND_FAULTY(int, mkstemp, (char* name), (name),
                 notePath("mkstemp", name, O_CREAT | O_EXCL | O_RDWR, r, r))
KORVELUND_FAULTY(int, mkstemp64, (char* name), (name),
                 notePath("mkstemp64", name, O_CREAT | O_EXCL | O_RDWR, r, r))
KORVELUND_FAULTY(int, mkostemp, (char* name, int flags), (name, flags),
                 notePath("mkostemp", name, O_CREAT | O_EXCL | O_RDWR | flags, r, r))
KORVELUND_FAULTY(ssize_t, read, (int fd, void* buffer, size_t size), (fd, buffer, size),
                 KORVELUND_NOTHING)
KORVELUND_FAULTY(ssize_t, __read_chk, (int fd, void* buffer, size_t size, size_t room),
                 (fd, buffer, size, room), KORVELUND_NOTHING)
KORVELUND_FAULTY(ssize_t, write, (int fd, const void* buffer, size_t size), (fd, buffer, size),
                 KORVELUND_FD(write))
KORVELUND_FAULTY(int, fsync, (int fd), (fd), KORVELUND_FD(fsync))
KORVELUND_FAULTY(int, fdatasync, (int fd), (fd), KORVELUND_FD(fdatasync))
KORVELUND_FAULTY(int, faccessat, (int dir, const char* path, int mode, int flags),
                 (dir, path, mode, flags), KORVELUND_NOTHING)
KORVELUND_FAULTY(int, fallocate, (int fd, int mode, off_t offset, off_t length),
                 (fd, mode, offset, length), KORVELUND_FD(fallocate))
KORVELUND_FAULTY(int, fallocate64, (int fd, int mode, off64_t offset, off64_t length),
                 (fd, mode, offset, length), KORVELUND_FD(fallocate64))
KORVELUND_FAULTY(int, rename, (const char* from, const char* to), (from, to),
                 notePaths("rename", from, to, r))
KORVELUND_FAULTY(int, renameat, (int fromDir, const char* from, int toDir, const char* to),
                 (fromDir, from, toDir, to), notePaths("renameat", from, to, r))
KORVELUND_FAULTY(int, renameat2,
                 (int fromDir, const char* from, int toDir, const char* to, unsigned flags),
                 (fromDir, from, toDir, to, flags), notePaths("renameat2", from, to, r))
KORVELUND_FAULTY(int, unlink, (const char* path), (path), KORVELUND_PATH(unlink))
KORVELUND_FAULTY(int, unlinkat, (int dir, const char* path, int flags), (dir, path, flags),
                 KORVELUND_PATH(unlinkat))
KORVELUND_FAULTY(int, link, (const char* from, const char* to), (from, to),
                 notePaths("link", from, to, r))
KORVELUND_FAULTY(int, linkat, (int fromDir, const char* from, int toDir, const char* to, int flags),
                 (fromDir, from, toDir, to, flags), notePaths("linkat", from, to, r))
KORVELUND_FAULTY(int, mkdir, (const char* path, mode_t mode), (path, mode), KORVELUND_PATH(mkdir))
KORVELUND_FAULTY(int, rmdir, (const char* path), (path), KORVELUND_PATH(rmdir))
KORVELUND_FAULTY(int, chmod, (const char* path, mode_t mode), (path, mode), KORVELUND_PATH(chmod))
KORVELUND_FAULTY(int, utimensat, (int dir, const char* path, const timespec* times, int flags),
                 (dir, path, times, flags), KORVELUND_PATH(utimensat))
KORVELUND_FAULTY(int, ftruncate, (int fd, off_t length), (fd, length), KORVELUND_FD(ftruncate))
KORVELUND_FAULTY(int, fchmod, (int fd, mode_t mode), (fd, mode), KORVELUND_FD(fchmod))
KORVELUND_FAULTY(int, flock, (int fd, int operation), (fd, operation), KORVELUND_NOTHING)
KORVELUND_FAULTY(ssize_t, sendfile, (int to, int from, off_t* offset, size_t count),
                 (to, from, offset, count), noteDescriptor("sendfile", to, r))
KORVELUND_FAULTY(ssize_t, copy_file_range,
                 (int from, off64_t* fromOffset, int to, off64_t* toOffset, size_t count,
                  unsigned flags),
                 (from, fromOffset, to, toOffset, count, flags),
                 noteDescriptor("copy_file_range", to, r))

// A close that fails has still closed the descriptor, as on Linux.
extern "C" int close(int fd) {
    static const auto call = real<int (*)(int)>("close");
    // Asked first, so that a kill comes while the descriptor is still open.
    const bool fails = failsNow("close");
    // Before the real close: once that is done, another thread may be given the same number, and
    // its new path would be wiped.
    forgetDescriptor(fd);
    const int result = call(fd);
    // errno is set again here because the real close has run since failsNow() set it.
    if (fails) {
        errno = faults().error;
        return -1;
    }
    return result;
}
