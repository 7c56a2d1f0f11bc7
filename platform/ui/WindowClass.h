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

} // namespace krd::ui
