// StationClient.h: reaching the windows of the user's other processes on the same prefix.
#pragma once

#include <krd/platform/ui/WinUser.h>

#include <optional>
#include <string>
#include <vector>

namespace krd::ui {

struct PeerWindowInfo {
    std::string text;
    std::string className;
    DWORD style = 0;
    DWORD threadId = 0;
};

/// The top-level windows of every reachable peer; all peers are asked at once, and one that
/// does not answer within `timeoutMs` is left out.
std::vector<HWND> PeerTopLevelWindows(unsigned timeoutMs);
/// What the peer that owns the window tells about it; nothing when the peer or the window is
/// gone, or the peer does not answer in time.
std::optional<PeerWindowInfo> QueryPeerWindow(HWND hwnd);
/// Sends the message (plain numbers) to the peer's window, waiting at most `timeoutMs`
/// (INFINITE waits until the peer answers or goes away). While waiting the calling thread
/// handles messages sent to it unless `flags` has SMTO_BLOCK. Sets the last error on failure.
bool SendToPeer(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                LRESULT* result);
bool PostToPeer(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace krd::ui
