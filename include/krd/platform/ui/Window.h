// Window.h: window classes, window creation and destruction, the window tree and its properties.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/WinUser.h>

/// Registers a window class of this process. Names are compared without regard to case; a
/// second registration of the same name fails with ERROR_CLASS_ALREADY_EXISTS. Returns the
/// class atom, or 0.
KRD_API ATOM RegisterClassA(const WNDCLASSA* wndClass);
KRD_API ATOM RegisterClassExA(const WNDCLASSEXA* wndClass);
/// Copies the registration of a class (the station's own classes "Static", "Button",
/// "msctls_progress32" and the dialog class "#32770" included); FALSE with
/// ERROR_CLASS_DOES_NOT_EXIST when unknown.
KRD_API BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wndClass);

/// Creates a window owned by the calling thread. WM_NCCREATE and WM_CREATE reach the window
/// procedure with the CREATESTRUCTA; a FALSE reply to the first or -1 to the second destroys
/// the window again and the call returns NULL. A child (WS_CHILD) needs a parent; the menu
/// argument is then its control id. A parent of NULL or the desktop window makes a top-level
/// window, which every process of the user can enumerate.
KRD_API HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                             int y, int width, int height, HWND parent, HMENU menu,
                             HINSTANCE instance, LPVOID param);
KRD_API HWND CreateWindowA(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                           int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                           LPVOID param);
/// Destroys the window, the windows it owns and its children: WM_DESTROY goes to the window
/// and then down the tree, WM_NCDESTROY comes back up from the deepest child to the window.
/// Only the owning thread may destroy a window (else ERROR_ACCESS_DENIED).
KRD_API BOOL DestroyWindow(HWND hWnd);

/// TRUE for a live window of this process or of a peer process of the same user.
KRD_API BOOL IsWindow(HWND hWnd);
KRD_API HWND GetDesktopWindow();
/// The parent of a child window, the owner of a popup, else NULL.
KRD_API HWND GetParent(HWND hWnd);
KRD_API HWND GetWindow(HWND hWnd, UINT relation);
KRD_API HWND GetAncestor(HWND hWnd, UINT flags);
/// Moves a child window to another parent of this process, keeping its position in the client
/// coordinates; returns the former parent. NULL with ERROR_INVALID_PARAMETER for a window that
/// is no child, a null parent, or a parent inside the window itself.
KRD_API HWND SetParent(HWND hWndChild, HWND hWndNewParent);
KRD_API BOOL IsChild(HWND parent, HWND hWnd);
/// Lists the top-level windows of this process and then those of the user's other processes
/// that run on the same prefix; a peer that does not answer within a second is left out.
KRD_API BOOL EnumWindows(WNDENUMPROC enumFunc, LPARAM lParam);
/// Lists all descendants of the window, each child followed by its own descendants.
KRD_API BOOL EnumChildWindows(HWND parent, WNDENUMPROC enumFunc, LPARAM lParam);
KRD_API DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD processId);

/// The window text; windows of this process are asked with WM_GETTEXT, those of other
/// processes answer with their stored text. The result is truncated to maxCount - 1 bytes.
KRD_API int GetWindowTextA(HWND hWnd, LPSTR text, int maxCount);
KRD_API int GetWindowTextLengthA(HWND hWnd);
KRD_API BOOL SetWindowTextA(HWND hWnd, LPCSTR text);
KRD_API int GetClassNameA(HWND hWnd, LPSTR className, int maxCount);
KRD_API int GetDlgCtrlID(HWND hWnd);
KRD_API HWND GetDlgItem(HWND dialog, int id);

/// 32-bit window values (styles, id, the low half of the user data). Pointer-sized values
/// fail with ERROR_INVALID_INDEX here, as on 64-bit Windows: use the LongPtr forms.
KRD_API LONG GetWindowLongA(HWND hWnd, int index);
KRD_API LONG SetWindowLongA(HWND hWnd, int index, LONG newLong);
KRD_API LONG_PTR GetWindowLongPtrA(HWND hWnd, int index);
KRD_API LONG_PTR SetWindowLongPtrA(HWND hWnd, int index, LONG_PTR newLong);
KRD_API LRESULT CallWindowProcA(WNDPROC proc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

KRD_API BOOL ShowWindow(HWND hWnd, int command);
/// TRUE when the window and all its ancestors have WS_VISIBLE.
KRD_API BOOL IsWindowVisible(HWND hWnd);
KRD_API BOOL IsIconic(HWND hWnd);
KRD_API BOOL IsZoomed(HWND hWnd);
/// Returns whether the window was disabled before; sends WM_ENABLE on a change.
KRD_API BOOL EnableWindow(HWND hWnd, BOOL enable);
KRD_API BOOL IsWindowEnabled(HWND hWnd);

KRD_API BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint);
KRD_API BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
/// The window's rectangle in screen coordinates.
KRD_API BOOL GetWindowRect(HWND hWnd, LPRECT rect);
/// Grows a client rectangle to the window rectangle that has it as its client area (frame and
/// caption of the styles added). The station draws no menu bar inside the frame, so the menu
/// argument changes nothing.
KRD_API BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
/// The client area: always at 0,0, as large as the window less its frame and caption.
KRD_API BOOL GetClientRect(HWND hWnd, LPRECT rect);
KRD_API BOOL ScreenToClient(HWND hWnd, LPPOINT point);
KRD_API BOOL ClientToScreen(HWND hWnd, LPPOINT point);
KRD_API int GetSystemMetrics(int index);

/// Keyboard focus and activation of the calling thread's windows.
KRD_API HWND SetFocus(HWND hWnd);
KRD_API HWND GetFocus();
KRD_API HWND SetActiveWindow(HWND hWnd);
KRD_API HWND GetActiveWindow();
KRD_API BOOL SetForegroundWindow(HWND hWnd);
KRD_API HWND GetForegroundWindow();
