// ModalLoop.cpp: the modal message loop of dialogs and modal frames, with idle notifications.
#include <krd/platform/base/LastError.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/ModalLoop.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/Window.h>

#include <vector>

namespace {

struct ModalRun {
    HWND hwnd;
    bool running;
    int result;
};

/// The modal loops of the thread, innermost last.
thread_local std::vector<ModalRun> tRuns;

ModalRun* InnermostRun(HWND hwnd) {
    for (auto it = tRuns.rbegin(); it != tRuns.rend(); ++it)
        if (it->hwnd == hwnd)
            return &*it;
    return nullptr;
}

/// Paint and timer messages do not end an idle phase: they come by themselves when nothing
/// else happens.
bool IsIdleMessage(const MSG& msg) {
    return msg.message != WM_PAINT && msg.message != 0x0118;
}

/// Pops this loop's run record however the loop ends.
struct RunScope {
    size_t index;
    ~RunScope() { tRuns.resize(index); }
};

} // namespace

int RunModalLoop(HWND hWnd, DWORD flags) {
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    const size_t index = tRuns.size();
    tRuns.push_back(ModalRun{hWnd, true, -1});
    RunScope scope{index};
    bool idle = true;
    LONG idleCount = 0;
    bool showOnIdle = (flags & MLF_SHOWONIDLE) != 0 && !IsWindowVisible(hWnd);
    const HWND parent = GetParent(hWnd);
    MSG msg{};
    for (;;) {
        while (idle && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (showOnIdle) {
                ShowWindow(hWnd, SW_SHOWNORMAL);
                UpdateWindow(hWnd);
                showOnIdle = false;
            }
            if ((flags & MLF_NOIDLEMSG) == 0 && parent != nullptr && idleCount == 0)
                SendMessageA(parent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(hWnd));
            if ((flags & MLF_NOKICKIDLE) != 0 ||
                !SendMessageA(hWnd, WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++))
                idle = false;
            if (!tRuns[index].running || !IsWindow(hWnd))
                return tRuns[index].running ? -1 : tRuns[index].result;
        }
        do {
            if (!GetMessageA(&msg, nullptr, 0, 0)) {
                // The quit belongs to the outer loop: hand it on.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return -1;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            if (!tRuns[index].running)
                return tRuns[index].result;
            if (!IsWindow(hWnd))
                return -1;
            if (IsIdleMessage(msg)) {
                idle = true;
                idleCount = 0;
            }
        } while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL EndModalLoop(HWND hWnd, int result) {
    ModalRun* run = InnermostRun(hWnd);
    if (run == nullptr || !run->running)
        return FALSE;
    run->running = false;
    run->result = result;
    PostMessageA(hWnd, WM_NULL, 0, 0); // wakes a loop that waits for messages
    return TRUE;
}

BOOL ContinueModal(HWND hWnd) {
    const ModalRun* run = InnermostRun(hWnd);
    return run != nullptr && run->running;
}
