// Cursor.cpp: the system cursors, the current cursor and the application's wait cursor.
#include <krd/platform/base/LastError.h>
#include <krd/platform/base/detail/ThreadSafety.h>
#include <krd/platform/ui/Cursor.h>
#include <krd/platform/ui/Presenter.h>

#include "DisplayBackend.h"
#include "SystemCursors.h"

#include <cstdint>

namespace {

// The ids LoadCursorA accepts; a system cursor's handle is the id added to kCursorHandleBase, so
// these handles are numbers and never point at memory.
constexpr std::uintptr_t kFirstSystemCursor = 32512;
constexpr std::uintptr_t kLastSystemCursor = 32651;
constexpr std::uintptr_t kCursorHandleBase = 0x7F000000;

struct CursorState {
    krd::Mutex lock;
    HCURSOR current KRD_GUARDED_BY(lock) = nullptr;
    int waitCount KRD_GUARDED_BY(lock) = 0;
    HCURSOR beforeWait KRD_GUARDED_BY(lock) = nullptr;
};

CursorState& State() {
    // The state is allocated once and never deleted, so cursor calls made while other statics are
    // being destroyed still find it.
    static auto* state = new CursorState;
    return *state;
}

HCURSOR SystemCursor(std::uintptr_t id) {
    return reinterpret_cast<HCURSOR>(kCursorHandleBase + id);
}

} // namespace

UINT krd::ui::SystemCursorIdOf(HCURSOR cursor) {
    const auto value = reinterpret_cast<std::uintptr_t>(cursor);
    // The inverse of SystemCursor: the id for a handle inside the system range, 0 for any other
    // handle, including null.
    return value >= kCursorHandleBase + kFirstSystemCursor &&
                   value <= kCursorHandleBase + kLastSystemCursor
               ? static_cast<UINT>(value - kCursorHandleBase)
               : 0;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    const auto id = reinterpret_cast<std::uintptr_t>(name);
    // Only system cursors exist: a non-null instance, a string name or an id outside the range
    // fails with ERROR_RESOURCE_NAME_NOT_FOUND.
    if (instance != nullptr || !IS_INTRESOURCE(name) || id < kFirstSystemCursor ||
        id > kLastSystemCursor) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return SystemCursor(id);
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = nullptr;
    {
        CursorState& state = State();
        krd::MutexLock lock(state.lock);
        previous = state.current;
        state.current = cursor;
    }
    // The display and the presenter are told only when the cursor really changes, and only after
    // the lock is released.
    if (previous != cursor) {
        krd::ui::TheDisplay().ShowCursor(cursor);
        krd::GetPresenter()->CursorChanged(cursor);
    }
    return previous;
}

HCURSOR GetCursor() {
    CursorState& state = State();
    krd::MutexLock lock(state.lock);
    return state.current;
}

void BeginWaitCursor() {
    {
        CursorState& state = State();
        krd::MutexLock lock(state.lock);
        // Nested waits only count; the first BeginWaitCursor remembers the cursor shown before the
        // wait.
        if (state.waitCount++ > 0)
            return;
        state.beforeWait = state.current;
    }
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
}

void EndWaitCursor() {
    HCURSOR restore = nullptr;
    {
        CursorState& state = State();
        krd::MutexLock lock(state.lock);
        // An EndWaitCursor without a matching begin is ignored, and only the last of nested ends
        // restores the cursor, or the arrow when none was shown before the wait.
        if (state.waitCount == 0 || --state.waitCount > 0)
            return;
        restore = state.beforeWait != nullptr ? state.beforeWait : LoadCursorA(nullptr, IDC_ARROW);
    }
    SetCursor(restore);
}

void RestoreWaitCursor() {
    {
        CursorState& state = State();
        krd::MutexLock lock(state.lock);
        if (state.waitCount == 0)
            return;
    }
    // Shows the wait cursor again while any wait is active, for when something else has set a
    // cursor in between; the count is left unchanged.
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
}

BOOL krd::IsWaitCursorWanted() {
    CursorState& state = State();
    krd::MutexLock lock(state.lock);
    return state.waitCount > 0 ? TRUE : FALSE;
}
