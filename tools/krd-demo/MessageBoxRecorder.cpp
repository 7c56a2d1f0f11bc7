// MessageBoxRecorder.cpp: the presenter of the demo, which keeps the last message box's text.
#include "MessageBoxRecorder.h"

#include <krd/platform/ui/MessageBox.h>
#include <krd/platform/ui/WindowRender.h>

int MessageBoxRecorder::ShowMessageBox(const krd::MessageBoxRequest& request) {
    {
        std::lock_guard lock(m_lock);
        m_lastText = request.text;
    }
    return krd::DefaultButtonOfMessageBox(request.type);
}

CString MessageBoxRecorder::TakeLastText() {
    std::lock_guard lock(m_lock);
    CString text = m_lastText;
    m_lastText.Empty();
    return text;
}

void MessageBoxRecorder::ModalDialogShown(HWND dialog) {
    std::lock_guard lock(m_lock);
    if (m_dialogPicture.IsEmpty())
        return;
    m_dialogPictured = krd::RenderWindowToPng(dialog, m_dialogPicture.GetString()) != FALSE;
    m_dialogPicture.Empty();
}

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
