// ModalOwner.h: the owner of a box or common dialog, kept from input while the box is up.
#pragma once

#include <krd/platform/system/ThreadIds.h>
#include <krd/platform/ui/Window.h>

namespace krd {

/// Disables the owner's top-level window for its lifetime, when that window is enabled and
/// belongs to the calling thread: a box or common dialog is modal for it (a program asks
/// IsWindowEnabled to learn that a box or dialog is open).
class DisabledOwner {
public:
    explicit DisabledOwner(HWND owner)
        : m_top(owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr) {
        m_disabled = m_top != nullptr && IsWindowEnabled(m_top) &&
                     GetWindowThreadProcessId(m_top, nullptr) == GetCurrentThreadId();
        if (m_disabled)
            EnableWindow(m_top, FALSE);
    }
    ~DisabledOwner() {
        if (m_disabled)
            EnableWindow(m_top, TRUE);
    }
    DisabledOwner(const DisabledOwner&) = delete;
    DisabledOwner& operator=(const DisabledOwner&) = delete;

private:
    HWND m_top;
    bool m_disabled = false;
};

} // namespace krd
