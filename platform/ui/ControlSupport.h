// ControlSupport.h: what the station's controls share: painting through the renderer, their
// text, notifications to the parent and the state objects they keep per window.
#pragma once

#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/LookRenderer.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/WinUser.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace krd::ui {

std::string ControlText(HWND hwnd);
RECT ClientOf(HWND hwnd);
/// kPartDisabled for a disabled window, kPartFocused when it has the focus.
unsigned WindowState(HWND hwnd);
/// Sends WM_COMMAND with the control's id and the code to the parent.
void NotifyParent(HWND control, int code);

/// Runs the painter (HDC, client rectangle) between BeginPaint and EndPaint.
template <typename Painter> LRESULT PaintControl(HWND hwnd, Painter painter) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (dc != nullptr)
        painter(dc, ClientOf(hwnd));
    EndPaint(hwnd, &paint);
    return 0;
}

/// The state objects of one kind of control, one per window, made on first use and dropped
/// when the window's last message (WM_NCDESTROY) has been handled. A handler holds its object
/// by a shared reference, so a parent that destroys the control from a notification does not
/// pull the object away under it. Objects are used by the window's own thread only.
template <typename State> class ControlStates {
public:
    std::shared_ptr<State> Of(HWND hwnd) {
        std::lock_guard lock(m_lock);
        auto& state = m_states[hwnd];
        if (!state)
            state = std::make_shared<State>();
        return state;
    }
    void Forget(HWND hwnd) {
        std::shared_ptr<State> dropped;
        std::lock_guard lock(m_lock);
        auto found = m_states.find(hwnd);
        if (found == m_states.end())
            return;
        dropped = std::move(found->second);
        m_states.erase(found);
    }

private:
    std::mutex m_lock;
    std::unordered_map<HWND, std::shared_ptr<State>> m_states;
};

/// The list of strings with item data that list boxes and combo boxes hold.
struct ListItem {
    std::string text;
    LPARAM data = 0;
};

/// Compares two item texts as sorted lists order them: linguistically, without regard to case.
int CompareItemTexts(const std::string& a, const std::string& b);
/// The first item from after `start` (-1: from the first) on, wrapping around, whose text starts
/// with (or, exact, equals) the text without regard to case; -1 when there is none.
int FindItem(const std::vector<ListItem>& items, int start, const char* text, bool exact);
/// Where a new item goes in a sorted list: after the items that sort before it or equal it.
int SortedPosition(const std::vector<ListItem>& items, const std::string& text);
/// Copies an item's text into the caller's buffer (unchecked size, as the messages define it);
/// returns its length, or -1 for an index outside the list.
LRESULT CopyItemText(const std::vector<ListItem>& items, WPARAM index, LPARAM buffer);

} // namespace krd::ui
