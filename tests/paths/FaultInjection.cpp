// FaultInjection.cpp: makes one file-system call of the calling thread fail. The functions
// below take the place of the C library's for the whole test program (the library calls them
// through its import table); unarmed they only pass the call on.
#include "FaultInjection.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The state is per thread, so a fault armed by one thread never hits calls made by another. It
// holds whether counting is on, how many calls were counted so far, and the number of the call
// that must fail.
thread_local bool tArmed = false;
thread_local int tCalls = 0;
thread_local int tFailingCall = 0;

// True when this call is the one that must fail (errno is set then).
bool InjectFault() {
    if (!tArmed)
        return false;
    // Counting starts at 1: with tFailingCall set to 3, the first two calls pass, the third fails,
    // and later calls pass again because the count only grows past 3.
    if (++tCalls != tFailingCall)
        return false;
    errno = EIO;
    return true;
}

// RTLD_NEXT finds the next definition of the name after this object in lookup order, which is the
// C library's function these wrappers stand in for.
template <class Function> Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

namespace krd::test {

// The count is reset so that each armed run numbers its calls from 1.
void ArmFileSystemFault(int failingCall) {
    tCalls = 0;
    tFailingCall = failingCall;
    tArmed = true;
}

// A returned count below the armed number means the fault never fired in that run.
int DisarmFileSystemFault() {
    tArmed = false;
    return tCalls;
}

} // namespace krd::test

extern "C" {

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    // The mode argument is only passed when open may create a file. O_TMPFILE is compared as a
    // whole because it contains O_DIRECTORY's bit, so flags that hold only that bit do not count.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        // A mode_t passed through the variadic list is promoted to int, so it is read as int.
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    if (InjectFault())
        return -1;
    // The library function is looked up once, on first use; a static local is initialised once
    // even when threads race.
    static const auto next = Next<int (*)(const char*, int, ...)>("open");
    return next(path, flags, mode);
}

int fcntl(int fd, int command, ...) {
    va_list args;
    va_start(args, command);
    void* argument = va_arg(args, void*);
    va_end(args);
    if (InjectFault())
        return -1;
    static const auto next = Next<int (*)(int, int, ...)>("fcntl");
    return next(fd, command, argument);
}

// Each remaining wrapper follows the same pattern: when it is the armed call it returns -1 with
// errno set to EIO, and otherwise it forwards to the library's own function.
int stat(const char* path, struct stat* status) noexcept {
    if (InjectFault())
        return -1;
    static const auto next = Next<int (*)(const char*, struct stat*)>("stat");
    return next(path, status);
}

int lstat(const char* path, struct stat* status) noexcept {
    if (InjectFault())
        return -1;
    static const auto next = Next<int (*)(const char*, struct stat*)>("lstat");
    return next(path, status);
}

int fstat(int fd, struct stat* status) noexcept {
    if (InjectFault())
        return -1;
    static const auto next = Next<int (*)(int, struct stat*)>("fstat");
    return next(fd, status);
}

int rename(const char* from, const char* to) noexcept {
    if (InjectFault())
        return -1;
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}

// renameat2 is counted as well, so a rename made through it is also a step that can be made to
// fail.
int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
              unsigned flags) noexcept {
    if (InjectFault())
        return -1;
    static const auto next =
        Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return next(fromFolder, from, toFolder, to, flags);
}

int unlink(const char* path) noexcept {
    if (InjectFault())
        return -1;
    static const auto next = Next<int (*)(const char*)>("unlink");
    return next(path);
}

int ftruncate(int fd, off_t length) noexcept {
    if (InjectFault())
        return -1;
    static const auto next = Next<int (*)(int, off_t)>("ftruncate");
    return next(fd, length);
}

} // extern "C"
