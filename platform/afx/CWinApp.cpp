// CWinApp.cpp: the application object as far as the crash report reaches it.
#include <krd/platform/afx/CWinApp.h>
#include <krd/platform/system/Modules.h>

#include <atomic>

namespace {

constinit std::atomic<CWinApp*> gApp{nullptr};

} // namespace

CWinApp::CWinApp() : m_hInstance(GetModuleHandleA(nullptr)) {
    gApp.store(this);
}

CWinApp::~CWinApp() {
    CWinApp* self = this;
    gApp.compare_exchange_strong(self, nullptr);
}

BOOL CWinApp::SaveAllModified() {
    return TRUE;
}

CWinApp* AfxGetApp() {
    return gApp.load();
}
