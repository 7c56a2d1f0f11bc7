// ControlSupport.cpp: what the station's controls share: their text, state, notifications and
// the string lists of list boxes and combo boxes.
#include "ControlSupport.h"

#include <krd/platform/base/CodePages.h>
#include <krd/platform/ui/Window.h>

#include <algorithm>
#include <cstring>

namespace krd::ui {

// Asks for the length first and allocates one extra byte for the terminating null that
// GetWindowTextA writes, then trims to the count actually copied, with a negative count taken as
// zero, so the result holds no trailing null; for a five-character text the buffer is six bytes
// and the string ends at five.
std::string ControlText(HWND hwnd) {
    const int length = GetWindowTextLengthA(hwnd);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
}

RECT ClientOf(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return client;
}

unsigned WindowState(HWND hwnd) {
    unsigned state = kPartNormal;
    if (!IsWindowEnabled(hwnd))
        state |= kPartDisabled;
    // Focus is compared with the calling thread's focus window, so a control is reported focused
    // only when it holds the focus itself, not when one of its children does.
    if (GetFocus() == hwnd)
        state |= kPartFocused;
    return state;
}

void NotifyParent(HWND control, int code) {
    // A control without a parent notifies no one; the low word of wParam is the control's id, the
    // high word the code, and lParam the control's handle.
    if (HWND parent = GetParent(control))
        SendMessageA(parent, WM_COMMAND,
                     MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), static_cast<WORD>(code)),
                     reinterpret_cast<LPARAM>(control));
}

int CompareItemTexts(const std::string& a, const std::string& b) {
    const int result =
        CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                       b.data(), static_cast<int>(b.size()));
    // A failed CompareStringA returns 0, which falls through to 0 here, so two texts that cannot
    // be compared count as equal.
    return result == CSTR_LESS_THAN ? -1 : result == CSTR_GREATER_THAN ? 1 : 0;
}

int FindItem(const std::vector<ListItem>& items, int start, const char* text, bool exact) {
    if (text == nullptr || items.empty())
        return -1;
    const std::string wanted(text);
    const int count = static_cast<int>(items.size());
    // The search begins after `start`, so `start` itself is tried last; with four items and start
    // 2 the order is 3, 0, 1, 2, and a start of -1 or one outside the list begins at 0.
    const int first = start < 0 || start >= count ? 0 : start + 1;
    for (int step = 0; step < count; ++step) {
        const int index = (first + step) % count;
        const std::string& candidate = items[static_cast<size_t>(index)].text;
        // An item shorter than the text cannot start with it, and skipping it keeps substr from
        // returning a shorter string that might still compare equal.
        if (!exact && candidate.size() < wanted.size())
            continue;
        const std::string compared = exact ? candidate : candidate.substr(0, wanted.size());
        if (CompareItemTexts(compared, wanted) == 0)
            return index;
    }
    return -1;
}

int SortedPosition(const std::vector<ListItem>& items, const std::string& text) {
    // upper_bound needs the items already sorted by CompareItemTexts; it returns the first item
    // sorting after the text, so a new item lands after any equal ones and equal texts keep their
    // order of insertion.
    const auto after = std::upper_bound(items.begin(), items.end(), text,
                                        [](const std::string& value, const ListItem& item) {
                                            return CompareItemTexts(value, item.text) < 0;
                                        });
    return static_cast<int>(after - items.begin());
}

LRESULT CopyItemText(const std::vector<ListItem>& items, WPARAM index, LPARAM buffer) {
    // WPARAM is unsigned, so an index of -1 sent by a caller becomes a huge value and is rejected
    // here as well.
    if (index >= items.size())
        return -1;
    const std::string& text = items[index].text;
    // A zero buffer asks only for the length; a given buffer must hold the length plus one byte
    // for the null.
    if (buffer != 0) {
        char* out = reinterpret_cast<char*>(buffer);
        std::memcpy(out, text.data(), text.size());
        out[text.size()] = '\0';
    }
    return static_cast<LRESULT>(text.size());
}

} // namespace krd::ui
