// UnhandledExceptionFilter.cpp: the process's top-level exception filter, the lock on its
// installer, and the user-mode exception policy.
#include <krd/platform/base/LastError.h>
#include <krd/platform/system/ExceptionFilter.h>
#include <krd/platform/system/detail/ExceptionDispatch.h>

#include "CrashThread.h"

#include <atomic>

namespace {

// The filter that RunTopLevelFilter calls; while it holds null, the default
// UnhandledExceptionFilter below gives the answer.
constinit std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> gTopLevelFilter{nullptr};
// LockUnhandledExceptionFilter sets this and nothing here clears it, so every later
// SetUnhandledExceptionFilter call is refused.
constinit std::atomic<bool> gInstallerLocked{false};
// Set and Get store and return the flags exactly as given; no bits are checked or masked.
constinit std::atomic<DWORD> gUserModePolicy{PROCESS_CALLBACK_FILTER_ENABLED};

} // namespace

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
    // A refused install returns null and keeps the installed filter, the same return value as
    // replacing an empty slot.
    if (gInstallerLocked.load())
        return nullptr;
    return gTopLevelFilter.exchange(filter);
}

LONG UnhandledExceptionFilter(EXCEPTION_POINTERS*) {
    return EXCEPTION_EXECUTE_HANDLER;
}

BOOL GetProcessUserModeExceptionPolicy(LPDWORD flags) {
    if (flags == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *flags = gUserModePolicy.load();
    return TRUE;
}

BOOL SetProcessUserModeExceptionPolicy(DWORD flags) {
    gUserModePolicy.store(flags);
    return TRUE;
}

namespace krd {

void LockUnhandledExceptionFilter() {
    gInstallerLocked.store(true);
}

LONG RunTopLevelFilter(EXCEPTION_POINTERS* pointers) {
    const LPTOP_LEVEL_EXCEPTION_FILTER filter = gTopLevelFilter.load();
    // The filter is loaded once, so a filter swapped in concurrently affects only later
    // exceptions.
    return filter != nullptr ? filter(pointers) : UnhandledExceptionFilter(pointers);
}

} // namespace krd
