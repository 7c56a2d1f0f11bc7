// Monitors.h: the screens of the display and the work area on them.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/WinUser.h>

#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002
#define MONITORINFOF_PRIMARY 0x00000001
#define SPI_GETWORKAREA 0x0030

struct MONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork; ///< without the desktop's panels
    DWORD dwFlags;
};
typedef MONITORINFO* LPMONITORINFO;

/// The screen that holds most of the window (or the point, or the rectangle); when none does,
/// as the flags say: none, the primary screen or the nearest one.
KRD_API HMONITOR MonitorFromWindow(HWND hWnd, DWORD flags);
KRD_API HMONITOR MonitorFromPoint(POINT point, DWORD flags);
KRD_API HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
/// FALSE for an unknown screen or a cbSize smaller than the structure.
KRD_API BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info);
/// SPI_GETWORKAREA: the primary screen's work area into the RECT at param. Other settings are
/// not kept: FALSE with ERROR_INVALID_PARAMETER.
KRD_API BOOL SystemParametersInfoA(UINT action, UINT uiParam, LPVOID param, UINT winIni);
