// Hooks.cpp: the calling thread's chain of WH_CBT hooks.
#include <krd/platform/ui/Hooks.h>

#include <krd/platform/base/LastError.h>
#include <krd/platform/system/ThreadIds.h>

#include "WindowHooks.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace krd::ui {
namespace {

struct Hook {
    HHOOK handle;
    HOOKPROC proc;
};

/// The thread's hooks, newest last. Hooks are per thread, so no lock is needed.
thread_local std::vector<Hook> tHooks;

constinit std::atomic<std::uintptr_t> gNextHook{1};

} // namespace

LRESULT CallCbtHooks(int code, WPARAM wParam, LPARAM lParam) {
    if (tHooks.empty())
        return 0;
    // The chain is walked through CallNextHookEx, so a hook decides whether the older ones run.
    const Hook newest = tHooks.back();
    return newest.proc(code, wParam, lParam);
}

} // namespace krd::ui

using krd::ui::tHooks;

HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE /*module*/, DWORD threadId) {
    if (idHook != WH_CBT) {
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    if (proc == nullptr || (threadId != 0 && threadId != GetCurrentThreadId())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const auto handle = reinterpret_cast<HHOOK>(krd::ui::gNextHook.fetch_add(1));
    tHooks.push_back({handle, proc});
    return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    const auto found = std::find_if(tHooks.begin(), tHooks.end(),
                                    [hook](const krd::ui::Hook& h) { return h.handle == hook; });
    if (found == tHooks.end()) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    tHooks.erase(found);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    const auto found = std::find_if(tHooks.begin(), tHooks.end(),
                                    [hook](const krd::ui::Hook& h) { return h.handle == hook; });
    if (found == tHooks.end() || found == tHooks.begin())
        return 0;
    const krd::ui::Hook older = *(found - 1);
    return older.proc(code, wParam, lParam);
}
