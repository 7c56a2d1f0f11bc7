// ApplicationStart.cpp: a program of the family on the application base, headless, for the start
// benchmark: from exec through the framework's start (InitApplication, InitInstance with its main
// frame shown) to the first idle moment of its message loop, where it ends.
#include <krd/core/app.h>
#include <krd/platform/afx.h>
#include <krd/platform/system/Modules.h>

namespace {

class CStartApp : public CZUVAzuzBaseWinApp {
public:
    BOOL InitInstance() override {
        if (!CZUVAzuzBaseWinApp::InitInstance())
            return FALSE;
        InitPrivateMFCIniVerwaltung("Startmessung");
        auto* frame = new CFrameWndEx;
        if (!frame->Create(nullptr, "Startmessung"))
            return FALSE;
        m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        return TRUE;
    }
    // The first idle moment is the end of the start: the program ends there.
    BOOL OnIdle(LONG count) override {
        CZUVAzuzBaseWinApp::OnIdle(count);
        m_pMainWnd->DestroyWindow();
        return FALSE;
    }
};

} // namespace

int main() {
    CStartApp app;
    char commandLine[] = "";
    return AfxWinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOW) < 0 ? 1 : 0;
}
