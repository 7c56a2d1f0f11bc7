// CZUVAzuzBaseWinApp.cpp: the family's application object: its start-up and shutdown order and
// its hook lists.
#include <krd/core/app/CZUVAzuzBaseWinApp.h>

#include <krd/core/app/ApplicationLook.h>
#include <krd/diagnostics/CTraceDateinamen.h>
#include <krd/diagnostics/SonderbehandlungFehlerprotokoll.h>
#include <krd/diagnostics/TraceFiles.h>
#include <krd/diagnostics/UnhandledExceptionFilter.h>
#include <krd/drawing/CGDIPlusInitHelper.h>
#include <krd/platform/afx/CFrameWndEx.h>
#include <krd/platform/afx/CMFCButton.h>
#include <krd/platform/afx/CMFCVisualManagerWindows.h>
#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/system/ComInit.h>
#include <krd/platform/system/ExceptionFilter.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// The constructor sets this pointer. The destructor clears it only if it still points to that
// object, so an older instance cannot unregister a newer one.
constinit std::atomic<CZUVAzuzBaseWinApp*> gApplication{nullptr};

// This is the number of error protocols that Run keeps; it deletes the others before the message
// loop starts.
constexpr int kKeptProtocols = 3;

/// A heap copy the framework frees with std::free, as it does its own texts.
char* CopyOf(const CString& text) {
    // The size is the length plus one, so that the terminating zero is copied too. The function
    // returns null if the allocation fails.
    const size_t size = static_cast<size_t>(text.GetLength()) + 1;
    auto* copy = static_cast<char*>(std::malloc(size));
    if (copy != nullptr)
        std::memcpy(copy, static_cast<const char*>(text), size);
    return copy;
}

} // namespace

// The flag is process-wide; ExitInstance sets it, and nothing here ever resets it.
bool CZUVAzuzBaseWinApp::m_bInnerhalbExitInstance = false;

IMPLEMENT_DYNAMIC(CZUVAzuzBaseWinApp, CWinAppEx)

BEGIN_MESSAGE_MAP(CZUVAzuzBaseWinApp, CWinAppEx)
ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_SETUP, OnUpdateFilePrintSetup)
END_MESSAGE_MAP()

CZUVAzuzBaseWinApp::CZUVAzuzBaseWinApp() : CWinAppEx(TRUE) {
    // The object is registered before the steps below, so any of them can already reach the
    // application through GetZUVAzuzBaseWinApp.
    gApplication = this;
    AfxEnableControlContainer();
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), 0xFFFF};
    InitCommonControlsEx(&controls);
    InitContextMenuManager();
    InitKeyboardManager();
    InitMouseManager();
    InitShellManager();
    InitTooltipManager();
    // For every tooltip type, the tooltip manager creates CZUVAzuzBaseToolTipCtrl, drawn with the
    // visual manager's theme.
    CMFCToolTipInfo tooltipParams;
    tooltipParams.m_bVislManagerTheme = TRUE;
    GetTooltipManager()->SetTooltipParams(AFX_TOOLTIP_TYPE_ALL,
                                          RUNTIME_CLASS(CZUVAzuzBaseToolTipCtrl), &tooltipParams);
    // The cache reads the device handles through this object on every lookup.
    m_pDruckerNameCache = std::make_unique<CAktuellerDruckerNameCache>(*this);
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerWindows));
    CMFCButton::EnableWindowsTheming(TRUE);
    __CommonTraceFileObject();
}

CZUVAzuzBaseWinApp::~CZUVAzuzBaseWinApp() {
    CZUVAzuzBaseWinApp* self = this;
    gApplication.compare_exchange_strong(self, nullptr);
}

BOOL CZUVAzuzBaseWinApp::InitApplication() {
    // Exceptions that leave a window procedure are to reach the crash handling, not to be
    // swallowed by the system on the way back from a callback.
    DWORD policy = 0;
    // If the policy cannot be read, it is left unchanged.
    if (GetProcessUserModeExceptionPolicy(&policy))
        SetProcessUserModeExceptionPolicy(policy & ~0x1u);
    if (!CWinAppEx::InitApplication())
        return FALSE;
    // GDI+ is started only after the framework's own InitApplication has succeeded.
    CGDIPlusInitHelper::InitGDIPlus();
    return TRUE;
}

BOOL CZUVAzuzBaseWinApp::InitInstance() {
    // The flag is set before anything else, so ZUVAzuzBaseWinAppInitInstanceWurdeAufgerufen
    // reports true even when initialization then fails.
    m_bInitInstanceAufgerufen = true;
    InitializeCOM();
    // On failure, the COM initialization made just above is released before returning FALSE.
    if (!CWinAppEx::InitInstance()) {
        CoUninitialize();
        return FALSE;
    }
    // InitAppStammdaten runs only after the framework's InitInstance has succeeded.
    InitAppStammdaten();
    return TRUE;
}

int CZUVAzuzBaseWinApp::Run() {
    // The main frame gets one layout pass before the loop starts, and only when it is a
    // CFrameWndEx.
    if (m_pMainWnd != nullptr && m_pMainWnd->IsKindOf(RUNTIME_CLASS(CFrameWndEx)))
        static_cast<CFrameWnd*>(m_pMainWnd)->RecalcLayout(TRUE);
    CTraceDateinamenArray protocols;
    GetFehlerprotokolle(protocols);
    // Entries are removed from the front until three remain, so with five protocols the first two
    // are deleted.
    while (protocols.GetSize() > kKeptProtocols)
        protocols.DeleteAndRemoveFirstFehlerprotokoll();
    // The hook for init-file error messages is optional. It is called only when it is set, after
    // the background threads have started and before the message loop.
    StarteBackgroundThreads();
    if (pOnShowInifileFehlerMeldungenBeiBedarf != nullptr)
        pOnShowInifileFehlerMeldungenBeiBedarf();
    return CWinAppEx::Run();
}

BOOL CZUVAzuzBaseWinApp::PreTranslateMessage(MSG* msg) {
    // When the hook list reports true, the message counts as handled and the framework's
    // translation is skipped.
    if (m_PreTranslateMessageFunctions.Execute(msg))
        return TRUE;
    return CWinAppEx::PreTranslateMessage(msg);
}

int CZUVAzuzBaseWinApp::ExitInstance() {
    // The flag is set first so that the exit hooks can already see that shutdown has begun.
    m_bInnerhalbExitInstance = true;
    // The exit hooks run before COM is released, so they can still use COM. The list is cleared
    // afterwards, so each hook runs only once.
    Call_ExitInstance_FunctionArray();
    CoUninitialize();
    return CWinAppEx::ExitInstance();
}

LRESULT CZUVAzuzBaseWinApp::ProcessWndProcException(CException* e, const MSG* msg) {
    // This is the return value for the handled case: 1 for WM_COMMAND and 0 for any other message.
    const LRESULT handled = msg != nullptr && msg->message == WM_COMMAND ? 1 : 0;
    // Only invalid-argument exceptions get repair attempts: first the automatic one, then a manual
    // one with the exception's text. If neither handles the exception, the framework's handling
    // runs.
    if (e != nullptr && e->IsKindOf(RUNTIME_CLASS(CInvalidArgException))) {
        if (DoAutomatischeReparatur())
            return handled;
        // The buffer holds up to 1000 characters plus the terminator. The fixed German text is
        // used when the exception gives no message.
        char text[1001] = "";
        CString message = e->GetErrorMessage(text, sizeof text)
                              ? CString(text)
                              : CString("Es wurde ein falsches Argument festgestellt.");
        if (DoManuelleReparatur(message))
            return handled;
    }
    return CWinAppEx::ProcessWndProcException(e, msg);
}

void CZUVAzuzBaseWinApp::AddToRecentFileList(LPCSTR pathName) {
    // A path containing this marker is never added to the recent-file list.
    if (pathName != nullptr && CString(pathName).Find("_____Document__Nur__Anlegen_____") >= 0)
        return;
    // Any failure while updating the list is swallowed, so it never reaches the caller.
    try {
        CWinAppEx::AddToRecentFileList(pathName);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

// Both methods report success without loading or saving anything, so no window layout is restored
// or stored here.
BOOL CZUVAzuzBaseWinApp::LoadState(LPCSTR, CFrameImpl*) {
    return TRUE;
}

BOOL CZUVAzuzBaseWinApp::SaveState(LPCSTR, CFrameImpl*) {
    return TRUE;
}

void CZUVAzuzBaseWinApp::InitializeCOM() {
    CoInitialize(nullptr);
}

void CZUVAzuzBaseWinApp::InitAppStammdaten() {
    m_bInitAppStammdatenAufgerufen = true;
}

// The method is empty here; Run calls it once, before the message loop.
void CZUVAzuzBaseWinApp::StarteBackgroundThreads() {}

int CZUVAzuzBaseWinApp::UseAutoformatSeiteEinrichten() {
    return 0;
}

void CZUVAzuzBaseWinApp::Add_ExitInstance_Function(std::function<void()> function, void* key) {
    m_ExitInstanceFunctions.AddAction(std::move(function), key, AddAction_Position_AmEnde);
}

void CZUVAzuzBaseWinApp::Remove_ExitInstance_Function(void* key) {
    m_ExitInstanceFunctions.RemoveAction(key);
}

void CZUVAzuzBaseWinApp::Add_PrintSetupChanged_Function(
    std::function<void()> function, void* key,
    T_OnNotify_FunctionHelperArray_AddAction_Position position) {
    m_PrintSetupChangedFunctions.AddAction(std::move(function), key, position);
}

void CZUVAzuzBaseWinApp::Remove_PrintSetupChanged_Function(void* key) {
    m_PrintSetupChangedFunctions.RemoveAction(key);
}

void CZUVAzuzBaseWinApp::Add_ZUVAzuzBaseWinApp_PreTranslateMessage_Function(
    std::function<int(MSG*)> function, void* key) {
    m_PreTranslateMessageFunctions.AddAction(std::move(function), key, AddAction_Position_AmEnde);
}

void CZUVAzuzBaseWinApp::Remove_ZUVAzuzBaseWinApp_PreTranslateMessage_Function(void* key) {
    m_PreTranslateMessageFunctions.RemoveAction(key);
}

void CZUVAzuzBaseWinApp::Call_ExitInstance_FunctionArray() {
    m_ExitInstanceFunctions.Execute();
    m_ExitInstanceFunctions.ClearArray();
}

void CZUVAzuzBaseWinApp::Call_PrintSetupChanged_Functions() {
    m_PrintSetupChangedFunctions.Execute();
    // After the hooks have run, the printer name cache is reset, so the next lookup reads the
    // device blocks again.
    m_pDruckerNameCache->ResetNow();
}

void CZUVAzuzBaseWinApp::OnFilePrintSetup() {
    CWinAppEx::OnFilePrintSetup();
    // The global function finds the application through GetZUVAzuzBaseWinApp, not through this
    // pointer.
    Call_WinApp_PrintSetupChanged_Functions();
}

void CZUVAzuzBaseWinApp::OnUpdateFilePrintSetup(CCmdUI* cmdUI) {
    cmdUI->Enable(TRUE);
}

CZUVAzuzBaseWinApp* GetZUVAzuzBaseWinApp() {
    return gApplication;
}

bool ZUVAzuzBaseWinAppInitInstanceWurdeAufgerufen() {
    CZUVAzuzBaseWinApp* app = GetZUVAzuzBaseWinApp();
    return app != nullptr && app->ZUVAzuzBaseWinAppInitInstanceWurdeAufgerufen();
}

void CZUVAzuzBaseWinApp::SetAppName(const CString& name) {
    // The bitness is appended to the name; in a 64-bit build "App" becomes "App (64 bit)".
    const CString named = AppendPrgBitnessToName(name);
    AFX_MODULE_STATE* state = AfxGetModuleState();
    // The module state may still point to the old name. If it does, it is pointed at the new copy,
    // because the old one is freed next.
    const bool moduleShowsIt =
        state->m_lpszCurrentAppName != nullptr && state->m_lpszCurrentAppName == m_pszAppName;
    std::free(const_cast<char*>(m_pszAppName));
    m_pszAppName = CopyOf(named);
    if (moduleShowsIt)
        state->m_lpszCurrentAppName = m_pszAppName;
}

void CZUVAzuzBaseWinApp::InitPrivateMFCIniVerwaltung(const CString& profileName) {
    // SetRegistryKey also sets the profile name to the application name, and the given name
    // replaces it right after.
    SetRegistryKey("Korvalis Programme");
    std::free(const_cast<char*>(m_pszProfileName));
    m_pszProfileName = CopyOf(profileName);
}
