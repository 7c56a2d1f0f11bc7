// RedrawTopLevelWindows.cpp: repainting all of this process's windows after the look changed.
#include <krd/platform/system/ThreadIds.h>
#include <krd/platform/ui/LookScheme.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/Window.h>

#include "StationState.h"

namespace krd::ui {

// The windows are collected under the station lock and redrawn after it is released, so no redraw
// call runs while the lock is held.
void RedrawTopLevelWindows() KRD_EXCLUDES(gStationLock) {
    std::vector<std::pair<HWND, bool>> windows; // with whether the calling thread owns it
    {
        krd::MutexLock lock(gStationLock);
        Station& station = TheStation();
        for (HWND hwnd : station.topLevel)
            if (const Window* window = FindLocked(hwnd))
                windows.emplace_back(hwnd, window->queue->threadId == GetCurrentThreadId());
    }
    constexpr UINT kEverything = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;
    for (const auto& [hwnd, own] : windows) {
        // A window of another thread is only invalidated, which leaves its repaint to that thread.
        // The calling thread's own windows also get their frames recomputed through
        // SWP_FRAMECHANGED and are repainted at once with RDW_UPDATENOW.
        if (!own) {
            RedrawWindow(hwnd, nullptr, nullptr, kEverything);
            continue;
        }
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        RedrawWindow(hwnd, nullptr, nullptr, kEverything | RDW_UPDATENOW);
    }
}

} // namespace krd::ui
