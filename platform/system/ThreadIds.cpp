// ThreadIds.cpp: the ids of the calling process and thread.
#include <krd/platform/system/ThreadIds.h>

#include <unistd.h>

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(::getpid());
}

DWORD GetCurrentThreadId() {
    return static_cast<DWORD>(::gettid());
}
