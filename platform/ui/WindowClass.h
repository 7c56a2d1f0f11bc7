// WindowClass.h: the window classes of this process, the station's own controls included.
#pragma once

#include "StationState.h"

namespace krd::ui {

/// The class by name (without regard to case) or by atom (MAKEINTATOM); null when unknown
/// (station lock held).
std::shared_ptr<const WindowClass> FindClassLocked(LPCSTR nameOrAtom) KRD_REQUIRES(gStationLock);

/// Window procedures of the station's own controls.
LRESULT CALLBACK StaticControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ButtonControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ProgressControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListBoxControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboBoxControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
/// The list a combo box drops down.
LRESULT CALLBACK ComboListControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
constexpr const char* kComboListClass = "ComboLBox";
/// The window that shows a popup menu (class "#32768").
LRESULT CALLBACK PopupMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

/// Static text, buttons and progress bars keep their font (WM_SETFONT) at the start of their
/// window extra bytes; null means the dialog font.
constexpr int kControlFontOffset = 0;
HFONT ControlFont(HWND hwnd);
/// Stores the font of WM_SETFONT (lParam: redraw now).
LRESULT SetControlFont(HWND hwnd, WPARAM font, LPARAM redraw);

} // namespace krd::ui
