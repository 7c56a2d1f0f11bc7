// CWinApp.cpp: the application object and the program's run from AfxWinMain to its end.
#include <krd/platform/afx/CWinApp.h>

#include <krd/platform/afx/CRecentFileList.h>
#include <krd/platform/afx/CWnd.h>
#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/system/GlobalMemory.h>
#include <krd/platform/system/Modules.h>
#include <krd/platform/system/SystemInfo.h>
#include <krd/platform/system/ThreadIds.h>
#include <krd/platform/ui/MessageBox.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace krd::afx {
void SetCurrentThread(CWinThread* thread);
} // namespace krd::afx

namespace {

// The one application object, read by AfxGetApp; constinit makes it null before any constructor
// runs.
constinit std::atomic<CWinApp*> gApplication{nullptr};

// A null text stays null; the copy is malloc'd, so FreeText releases it with free.
char* CopyText(LPCSTR text) {
    if (text == nullptr)
        return nullptr;
    const std::size_t length = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(length));
    if (copy != nullptr)
        std::memcpy(copy, text, length);
    return copy;
}

void FreeText(LPCSTR& text) {
    std::free(const_cast<char*>(text));
    text = nullptr;
}

/// The file title of the running program ("plan" for Z:\opt\plan\plan).
CString ProgramTitle() {
    // The zeroed buffer gives an empty title if the module name cannot be read.
    char path[MAX_PATH * 4] = "";
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    CString title(path);
    const int slash = title.ReverseFind('\\');
    if (slash >= 0)
        title = title.Mid(slash + 1);
    // dot > 0 keeps a name that only starts with a dot, such as ".tool", whole; "C:\bin\plan.exe"
    // gives "plan".
    const int dot = title.ReverseFind('.');
    if (dot > 0)
        title = title.Left(dot);
    return title;
}

} // namespace

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
ON_COMMAND_RANGE(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, OnFileMRU)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FIRST, OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR appName) {
    // The name is copied, so the caller's string need not outlive the application.
    m_pszAppName = CopyText(appName);
    // The program's module is known from the start (the start-up sets it again): code that runs
    // before InitApplication, the crash report among it, finds the program's load address.
    m_hInstance = ::GetModuleHandleA(nullptr);
    // The application is the main thread's framework thread: the thread that makes it.
    m_nThreadID = ::GetCurrentThreadId();
    // The application object is not deleted when its thread ends; whoever made it owns it.
    m_bAutoDelete = FALSE;
    gApplication = this;
    krd::afx::SetCurrentThread(this);
}

CWinApp::~CWinApp() {
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (m_hDevMode != nullptr)
        ::GlobalFree(m_hDevMode);
    if (m_hDevNames != nullptr)
        ::GlobalFree(m_hDevNames);
    AFX_MODULE_STATE* state = AfxGetModuleState();
    // SetCurrentHandles points the module state at this name, so the pointer is cleared before the
    // name is freed.
    if (state->m_lpszCurrentAppName == m_pszAppName)
        state->m_lpszCurrentAppName = nullptr;
    FreeText(m_pszAppName);
    FreeText(m_pszExeName);
    FreeText(m_pszProfileName);
    FreeText(m_pszRegistryKey);
    FreeText(m_pszHelpFilePath);
    CWinApp* self = this;
    // The global is cleared only while it still points here, so an application made later keeps
    // its registration.
    gApplication.compare_exchange_strong(self, nullptr);
    krd::afx::SetCurrentThread(nullptr);
}

void CWinApp::SetCurrentHandles(HINSTANCE instance, LPSTR commandLine, int showCommand) {
    m_hInstance = instance;
    m_lpCmdLine = commandLine;
    m_nCmdShow = showCommand;
    const CString title = ProgramTitle();
    // Only names still unset are filled in. For a program "plan" that has no title string
    // resource: app name "plan", profile "plan.INI", help "plan.HLP".
    if (m_pszExeName == nullptr)
        m_pszExeName = CopyText(title);
    if (m_pszAppName == nullptr) {
        char name[256] = "";
        m_pszAppName =
            CopyText(AfxLoadString(AFX_IDS_APP_TITLE, name, sizeof name) > 0 ? name : m_pszExeName);
    }
    if (m_pszProfileName == nullptr)
        m_pszProfileName = CopyText(CString(m_pszExeName) + ".INI");
    if (m_pszHelpFilePath == nullptr)
        m_pszHelpFilePath = CopyText(CString(m_pszExeName) + ".HLP");
    AFX_MODULE_STATE* state = AfxGetModuleState();
    state->m_lpszCurrentAppName = m_pszAppName;
    state->m_hCurrentInstanceHandle = instance;
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::Run() {
    // A program that made no main window has nothing to run.
    if (m_pMainWnd == nullptr)
        AfxPostQuitMessage(0);
    return CWinThread::Run();
}

// Counts 0 and 1 each get the base idle work; only counts below 1 return TRUE and ask for another
// idle call.
BOOL CWinApp::OnIdle(LONG count) {
    if (count <= 0)
        CWinThread::OnIdle(count);
    else if (count == 1)
        CWinThread::OnIdle(count);
    return count < 1;
}

int CWinApp::ExitInstance() {
    SaveStdProfileSettings();
    // m_msgCur holds the last message taken, WM_QUIT at a normal end, whose wParam is the exit
    // code.
    return static_cast<int>(m_msgCur.wParam);
}

BOOL CWinApp::SaveAllModified() {
    // Documents belong to the document manager; without it nothing is open that could be lost.
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL) {}

void CWinApp::HideApplication() {
    if (m_pMainWnd == nullptr || m_pMainWnd->m_hWnd == nullptr)
        return;
    m_pMainWnd->ShowWindow(SW_HIDE);
}

void CWinApp::LoadStdProfileSettings(UINT maxMRU) {
    // A second call, or a limit of 0, leaves the list as it is; with a limit of 4 the entries are
    // "File1" to "File4" in "Recent File List".
    if (maxMRU == 0 || m_pRecentFileList != nullptr)
        return;
    m_pRecentFileList = new CRecentFileList(ID_FILE_MRU_FIRST, "Recent File List", "File%d",
                                            static_cast<int>(maxMRU));
    m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings() {
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->WriteList();
}

void CWinApp::AddToRecentFileList(LPCSTR pathName) {
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->Add(pathName);
}

int CWinApp::DoMessageBox(LPCSTR prompt, UINT type, UINT) {
    HWND owner = nullptr;
    // The main window owns the box only while it is enabled; otherwise the box has no owner.
    if (CWnd* mainWnd = AfxGetMainWnd();
        mainWnd != nullptr && mainWnd->m_hWnd != nullptr && mainWnd->IsWindowEnabled())
        owner = mainWnd->m_hWnd;
    // Example: MB_YESNO gets MB_ICONQUESTION, MB_OK gets MB_ICONEXCLAMATION, and MB_RETRYCANCEL
    // stays without an icon.
    if ((type & MB_ICONMASK) == 0) {
        // The framework gives a box without icon the one its buttons suggest.
        const UINT buttons = type & MB_TYPEMASK;
        type |= buttons == MB_OK || buttons == MB_OKCANCEL         ? MB_ICONEXCLAMATION
                : buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? MB_ICONQUESTION
                                                                   : 0;
    }
    return ::MessageBoxA(owner, prompt, m_pszAppName, type);
}

void CWinApp::OnAppExit() {
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnFileMRU(UINT) {
    // Opening documents is the document manager's; the entries are kept for it.
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* cmdUI) {
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->UpdateMenu(cmdUI);
    else
        cmdUI->Enable(FALSE);
}

CWinApp* AfxGetApp() {
    return gApplication;
}

CWnd* AfxGetMainWnd() {
    CWinThread* thread = AfxGetThread();
    return thread != nullptr ? thread->GetMainWnd() : nullptr;
}

int AfxMessageBox(LPCSTR text, UINT type, UINT helpId) {
    if (CWinApp* app = AfxGetApp())
        return app->DoMessageBox(text, type, helpId);
    // Without an application object the box has no owner and takes AfxGetAppName as its caption.
    return ::MessageBoxA(nullptr, text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId) {
    char text[1024] = "";
    AfxLoadString(textId, text, sizeof text);
    // A help id of -1 means the text's own resource id serves as the help id.
    return AfxMessageBox(text, type, helpId == static_cast<UINT>(-1) ? textId : helpId);
}

BOOL AfxWinInit(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    if (CWinApp* app = AfxGetApp())
        app->SetCurrentHandles(instance, commandLine, showCommand);
    return TRUE;
}

int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    CWinApp* app = AfxGetApp();
    CWinThread* thread = AfxGetThread();
    // Both the application and the calling thread's framework thread are needed.
    if (app == nullptr || thread == nullptr)
        return -1;
    if (!AfxWinInit(instance, previous, commandLine, showCommand) || !app->InitApplication())
        return -1;
    // When InitInstance fails, any main window it made is destroyed, and ExitInstance's code
    // becomes the program's result.
    if (!thread->InitInstance()) {
        if (thread->m_pMainWnd != nullptr)
            thread->m_pMainWnd->DestroyWindow();
        return thread->ExitInstance();
    }
    return thread->Run();
}

int krd::afx::RunApplication(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        // Arguments holding spaces or tabs are quoted: {"plan","a b","c"} gives "\"a b\" c";
        // argv[0] is left out.
        const bool quote = std::strpbrk(argv[i], " \t") != nullptr;
        if (quote)
            commandLine += '"';
        commandLine += argv[i];
        if (quote)
            commandLine += '"';
    }
    // commandLine outlives AfxWinMain, so m_lpCmdLine stays valid for the whole run.
    return AfxWinMain(::GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
}
