// MessageBoxRecorder.cpp: the presenter of the demo, which keeps the last message box's text.
#include "MessageBoxRecorder.h"

#include <krd/platform/ui/MessageBox.h>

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
