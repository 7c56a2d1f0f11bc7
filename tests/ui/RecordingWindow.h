// RecordingWindow.h: a window class for the tests that records the messages its windows get.
#pragma once

#include <krd/krd.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace krd::test {

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

/// Registers the class "Recorder" once; every window of it appends the messages it gets to
/// Log() and runs the handler set for the message number, if any (else DefWindowProcA).
class Recorder {
public:
    using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
    static const char* ClassName();
    static HWND Create(const char* text, DWORD style = WS_OVERLAPPEDWINDOW, HWND parent = nullptr,
                       int id = 0, RECT rect = RECT{10, 20, 210, 120});
    static std::vector<Received> Log();
    static void ClearLog();
    static void On(UINT message, Handler handler);
    /// The recorded (window, message) pairs of these message numbers, in the order received.
    static std::vector<std::pair<HWND, UINT>> Filtered(const std::vector<UINT>& messages);

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static std::mutex s_lock;
    static std::vector<Received> s_log;
    static std::map<UINT, Handler> s_handlers;
};

} // namespace krd::test
