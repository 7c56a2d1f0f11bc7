// ModalLoop.h: the modal message loop of dialogs and modal frames, with idle notifications.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/WinUser.h>

#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004

/// Runs a message loop for the window until EndModalLoop(hWnd, ...) is called from one of the
/// messages it dispatches. Whenever the queue runs empty the window gets WM_KICKIDLE
/// (MSGF_DIALOGBOX, idle count), and its parent WM_ENTERIDLE once per idle phase, until a
/// WM_KICKIDLE reply of 0 or the next message. Loops nest: an inner loop for another window (or
/// the same one) ends only its own run. Returns the result given to EndModalLoop, or -1 when
/// WM_QUIT arrived (which is posted again for the outer loop) or the window went away.
KRD_API int RunModalLoop(HWND hWnd, DWORD flags);
/// Ends the innermost running modal loop of the window with the result.
KRD_API BOOL EndModalLoop(HWND hWnd, int result);
/// TRUE while a modal loop of the window runs and has not been asked to end.
KRD_API BOOL ContinueModal(HWND hWnd);
