// ThreadIds.cpp: the ids of the calling process and thread, and the calling process's pseudo
// handle.
#include <krd/platform/system/ThreadIds.h>

#include <unistd.h>

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(::getpid());
}

HANDLE GetCurrentProcess() {
    return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));
}

DWORD GetCurrentThreadId() {
    return static_cast<DWORD>(::gettid());
}
