// WindowHooks.h: how the station calls the thread's WH_CBT hooks.
#pragma once

#include <krd/platform/ui/Hooks.h>
#include <krd/platform/ui/WinUser.h>

namespace krd::ui {

/// Calls the newest WH_CBT hook of the calling thread (which passes the event on through
/// CallNextHookEx); 0 when the thread has none.
LRESULT CallCbtHooks(int code, WPARAM wParam, LPARAM lParam);

} // namespace krd::ui
