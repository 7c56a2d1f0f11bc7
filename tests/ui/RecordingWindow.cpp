// RecordingWindow.cpp: a window class for the tests that records the messages its windows get.
#include "RecordingWindow.h"

#include <algorithm>

namespace krd::test {

// State shared by every Recorder window; s_lock guards all three.
std::mutex Recorder::s_lock;
std::vector<Received> Recorder::s_log;
std::map<UINT, Recorder::Handler> Recorder::s_handlers;

const char* Recorder::ClassName() {
    // A function-local static registers the class once, with thread-safe initialisation guaranteed
    // by C++. If RegisterClassA fails, every call returns null, and CreateWindowExA then gets a
    // null class name.
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &Recorder::Proc;
        wc.lpszClassName = "Recorder";
        // The class background is given as a system colour index plus one, the form RegisterClassA
        // accepts in place of a brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(5 + 1));
        return RegisterClassA(&wc) != 0;
    }();
    return registered ? "Recorder" : nullptr;
}

HWND Recorder::Create(const char* text, DWORD style, HWND parent, int id, RECT rect) {
    // The RECT is turned into position and size. The id travels in the HMENU parameter, which
    // serves as the control id of a child window.
    return CreateWindowExA(0, ClassName(), text, style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr,
                           nullptr);
}

std::vector<Received> Recorder::Log() {
    std::lock_guard lock(s_lock);
    // A copy is returned under the lock, so callers can iterate it while windows keep logging.
    return s_log;
}

void Recorder::ClearLog() {
    std::lock_guard lock(s_lock);
    s_log.clear();
}

void Recorder::On(UINT message, Handler handler) {
    std::lock_guard lock(s_lock);
    // Assigning an empty Handler removes the message's handler in effect, because Proc only calls
    // a non-empty one.
    s_handlers[message] = std::move(handler);
}

std::vector<std::pair<HWND, UINT>> Recorder::Filtered(const std::vector<UINT>& messages) {
    std::vector<std::pair<HWND, UINT>> out;
    for (const Received& r : Log())
        if (std::find(messages.begin(), messages.end(), r.message) != messages.end())
            out.emplace_back(r.hwnd, r.message);
    return out;
}

LRESULT CALLBACK Recorder::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The handler is copied out and called after the lock is released. Handlers may therefore send
    // messages to Recorder windows or call On or Log without deadlocking on s_lock.
    Handler handler;
    {
        std::lock_guard lock(s_lock);
        s_log.push_back(Received{hwnd, message, wParam, lParam});
        if (auto found = s_handlers.find(message); found != s_handlers.end())
            handler = found->second;
    }
    return handler ? handler(hwnd, message, wParam, lParam)
                   : DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace krd::test
