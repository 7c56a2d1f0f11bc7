// MessageBoxRecorder.cpp: the presenter of the demo, which keeps the last message box's text.
#include "MessageBoxRecorder.h"

#include <krd/platform/ui/MessageBox.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/PopupMenus.h>
#include <krd/platform/ui/WindowRender.h>

// The text is stored under the lock, and the box is answered with its type's default button, so
// the calling library code goes on as if that button were pressed.
int MessageBoxRecorder::ShowMessageBox(const krd::MessageBoxRequest& request) {
    {
        std::lock_guard lock(m_lock);
        m_lastText = request.text;
    }
    return krd::DefaultButtonOfMessageBox(request.type);
}

// Take-and-clear: a second call without a new box returns an empty string.
CString MessageBoxRecorder::TakeLastText() {
    std::lock_guard lock(m_lock);
    CString text = m_lastText;
    m_lastText.Empty();
    return text;
}

// Nothing happens unless a picture was asked for; emptying the path afterwards makes each request
// a one-shot, so later dialogs are not rendered.
void MessageBoxRecorder::ModalDialogShown(HWND dialog) {
    std::lock_guard lock(m_lock);
    if (m_dialogPicture.IsEmpty())
        return;
    m_dialogPictured = krd::RenderWindowToPng(dialog, m_dialogPicture.GetString()) != FALSE;
    m_dialogPicture.Empty();
}

// The flag is reset here so that an earlier successful picture is not reported for this request.
void MessageBoxRecorder::PictureOfNextDialog(const CString& linuxPath) {
    std::lock_guard lock(m_lock);
    m_dialogPicture = linuxPath;
    m_dialogPictured = false;
}

bool MessageBoxRecorder::TakeDialogPictured() {
    std::lock_guard lock(m_lock);
    const bool pictured = m_dialogPictured;
    m_dialogPictured = false;
    return pictured;
}

// Every path returns 0, so no menu item is ever chosen; MN_SELECTITEM highlights the asked item
// before rendering so that the picture shows it.
UINT MessageBoxRecorder::ShowPopupMenu(const krd::PopupMenuRequest& request) {
    std::lock_guard lock(m_lock);
    if (m_popupPicture.IsEmpty() || request.window == nullptr)
        return 0;
    SendMessageA(request.window, MN_SELECTITEM, static_cast<WPARAM>(m_popupHighlight), 0);
    m_popupPictured = krd::RenderWindowToPng(request.window, m_popupPicture.GetString()) != FALSE;
    m_popupPicture.Empty();
    return 0;
}

// Must be called before the popup menu comes up, since ShowPopupMenu only renders when a path is
// pending.
void MessageBoxRecorder::PictureOfNextPopupMenu(const CString& linuxPath, int highlightedItem) {
    std::lock_guard lock(m_lock);
    m_popupPicture = linuxPath;
    m_popupHighlight = highlightedItem;
    m_popupPictured = false;
}

bool MessageBoxRecorder::TakePopupMenuPictured() {
    std::lock_guard lock(m_lock);
    const bool pictured = m_popupPictured;
    m_popupPictured = false;
    return pictured;
}
