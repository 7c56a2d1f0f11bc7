// ProgrammAenderungUeberwachung.cpp: the program-change monitoring window of the process.
#include <krd/coordination/ProgrammAenderungUeberwachung.h>

#include <krd/core/LibraryStartup.h>
#include <krd/core/RegisteredMessages.h>
#include <krd/platform/afx/CWinApp.h>
#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/system/SystemInfo.h>
#include <krd/platform/ui/Cursor.h>

namespace {

constexpr const char* kClassName = "CProgrammAenderungUeberwachungWnd";
constexpr UINT kFirstId = 1000;
constexpr UINT kLastId = 64999;

/// Makes the library the framework's instance and resource module while the window is made.
class LibraryAsCurrentModule {
public:
    LibraryAsCurrentModule()
        : m_state(AfxGetModuleState()), m_instance(m_state->m_hCurrentInstanceHandle),
          m_resource(m_state->m_hCurrentResourceHandle) {
        m_state->m_hCurrentInstanceHandle = hInstanceKRDDLL;
        m_state->m_hCurrentResourceHandle = hInstanceKRDDLL;
    }
    ~LibraryAsCurrentModule() {
        m_state->m_hCurrentInstanceHandle = m_instance;
        m_state->m_hCurrentResourceHandle = m_resource;
    }
    LibraryAsCurrentModule(const LibraryAsCurrentModule&) = delete;
    LibraryAsCurrentModule& operator=(const LibraryAsCurrentModule&) = delete;

private:
    AFX_MODULE_STATE* m_state;
    HINSTANCE m_instance;
    HINSTANCE m_resource;
};

void RegisterWindowClass() {
    WNDCLASSA existing{};
    if (GetClassInfoA(hInstanceKRDDLL, kClassName, &existing))
        return;
    WNDCLASSA windowClass{};
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = &DefWindowProcA;
    windowClass.hInstance = hInstanceKRDDLL;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
}

/// The process's monitoring window object. It lives until the process ends and is never
/// destroyed by a static destructor: at exit the framework's handle map may be gone before it,
/// and the end of the process takes the window out of the station anyway.
CProgrammAenderungUeberwachungWnd*& Monitor() {
    static CProgrammAenderungUeberwachungWnd* monitor = nullptr;
    return monitor;
}

} // namespace

unsigned int (*GetProgrammAenderungResult)(T_ProgrammAenderungsGrund) = nullptr;
void (*ProgrammAenderung_ProgrammBeenden)(T_ProgrammAenderungsGrund) = nullptr;
const unsigned int Result_ProgrammAenderung_BenoetigeNeustart = 0x0A0B0C0D;
const unsigned int Result_ProgrammAenderung_BenoetigeKeinenNeustart = 0;

BEGIN_MESSAGE_MAP(CProgrammAenderungUeberwachungWnd, CWnd)
ON_REGISTERED_MESSAGE(WM_GLOBAL_PROGRAMMUEBERWACHUNG, OnProgrammAenderung)
ON_REGISTERED_MESSAGE(WM_GLOBAL_PROGRAMMUEBERWACHUNG_PROGRAMMBEENDEN, OnProgrammBeenden)
END_MESSAGE_MAP()

CProgrammAenderungUeberwachungWnd::CProgrammAenderungUeberwachungWnd() {
    char program[261] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    const LibraryAsCurrentModule libraryModule;
    RegisterWindowClass();
    for (UINT id = kFirstId; id <= kLastId; ++id) {
        if (CreateEx(0, kClassName, program, WS_CHILD, 0, 0, 10, 10, GetDesktopWindow()->m_hWnd,
                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))))
            break;
    }
}

CProgrammAenderungUeberwachungWnd::~CProgrammAenderungUeberwachungWnd() {
    if (m_hWnd != nullptr)
        DestroyWindow();
}

LRESULT CProgrammAenderungUeberwachungWnd::OnProgrammAenderung(WPARAM reason, LPARAM) {
    if (GetProgrammAenderungResult != nullptr)
        return GetProgrammAenderungResult(static_cast<T_ProgrammAenderungsGrund>(reason));
    return Result_ProgrammAenderung_BenoetigeNeustart;
}

LRESULT CProgrammAenderungUeberwachungWnd::OnProgrammBeenden(WPARAM reason, LPARAM) {
    const auto grund = static_cast<T_ProgrammAenderungsGrund>(reason);
    if (ProgrammAenderung_ProgrammBeenden != nullptr) {
        ProgrammAenderung_ProgrammBeenden(grund);
        return 0;
    }
    // A program with a modal dialog open (its main window disabled) stays; otherwise it saves
    // as the user says and closes, unless the user cancelled.
    CWinApp* app = AfxGetApp();
    CWnd* mainWnd = app != nullptr ? app->m_pMainWnd : nullptr;
    if (mainWnd == nullptr || mainWnd->m_hWnd == nullptr || !mainWnd->IsWindowEnabled())
        return 0;
    if (app->SaveAllModified())
        mainWnd->PostMessage(WM_CLOSE);
    return 0;
}

void StarteProgrammAenderungUeberwachungWnd() {
    if (Monitor() == nullptr)
        Monitor() = new CProgrammAenderungUeberwachungWnd;
}

void DoneProgrammAenderungUeberwachungWnd() {
    StarteProgrammAenderungUeberwachungWnd();
    if (Monitor()->m_hWnd != nullptr)
        Monitor()->DestroyWindow();
}
