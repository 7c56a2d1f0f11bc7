// CDlgModalToModeless.cpp: a modal dialog run in a user-interface thread of its own.
#include <krd/panes/CDlgModalToModeless.h>

IMPLEMENT_DYNCREATE(CDlgModalToModeless, CWinThread)

CDlgModalToModeless::CDlgModalToModeless() = default;

void CDlgModalToModeless::DoDialog(CDialog* dialog) {
    m_pDialog = dialog;
    m_pMainWnd = dialog;
    if (!CreateThread(0, 0, nullptr) && m_bAutoDelete) {
        // No thread will ever end and delete the object: the caller has let go of it, so it
        // goes now instead of being lost.
        delete this;
    }
}

BOOL CDlgModalToModeless::InitInstance() {
    if (m_pDialog != nullptr)
        m_pDialog->DoModal();
    return FALSE;
}

int CDlgModalToModeless::ExitInstance() {
    m_pDialog = nullptr;
    return CWinThread::ExitInstance();
}
