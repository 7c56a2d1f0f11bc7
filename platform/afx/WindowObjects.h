// WindowObjects.h: the process-wide map of permanent window objects and the framework's call of
// a window object for a message.
#pragma once

#include <krd/platform/ui/WinUser.h>

class CWnd;

namespace krd::afx {

void SetPermanent(HWND hwnd, CWnd* wnd);
void RemovePermanent(HWND hwnd);

/// The window's object, handed the message with the framework's protections (the message being
/// handled is remembered for Default(), an exception of the framework goes to the thread's
/// ProcessWndProcException).
LRESULT CallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

/// The message the calling thread's window object is handling now.
const MSG& CurrentMessage();

} // namespace krd::afx
