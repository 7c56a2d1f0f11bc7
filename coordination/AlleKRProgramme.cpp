// AlleKRProgramme.cpp: finding the running programs of the family and asking them to end.
#include <krd/coordination/CWarteAufAlleKRProgrammeBeenden.h>
#include <krd/coordination/LaufendeProgramme.h>
#include <krd/core/RegisteredMessages.h>
#include <krd/platform/ui/Cursor.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/Window.h>

namespace {

/// A program that does not answer within this time counts as none of the family.
constexpr UINT kReplyTimeoutMs = 5000;
/// The window text of a monitoring window is an executable's path.
constexpr int kMaxWindowText = 260;

/// The application's wait cursor for the lifetime of the object.
class WaitCursorScope {
public:
    WaitCursorScope() { BeginWaitCursor(); }
    ~WaitCursorScope() { EndWaitCursor(); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

struct Search {
    CLaufendesProgrammInfoArray* found;
    T_ProgrammAenderungsGrund reason;
};

BOOL CALLBACK AskWindow(HWND window, LPARAM context) {
    const Search& search = *reinterpret_cast<const Search*>(context);
    DWORD_PTR reply = 0;
    if (SendMessageTimeoutA(window, WM_GLOBAL_PROGRAMMUEBERWACHUNG,
                            static_cast<WPARAM>(search.reason), 0, SMTO_BLOCK, kReplyTimeoutMs,
                            &reply) == 0)
        return TRUE;
    if (reply != Result_ProgrammAenderung_BenoetigeNeustart)
        return TRUE;
    char text[kMaxWindowText + 1] = "";
    GetWindowTextA(window, text, sizeof text);
    search.found->AddInfo(CString(text), window);
    return TRUE;
}

} // namespace

void AlleKRProgrammeInformieren(CLaufendesProgrammInfoArray& found,
                                T_ProgrammAenderungsGrund reason) {
    const WaitCursorScope waitCursor;
    found.RemoveAll();
    Search search{&found, reason};
    EnumWindows(&AskWindow, reinterpret_cast<LPARAM>(&search));
}

void SendeProgrammBeendenAnAlle(const CLaufendesProgrammInfoArray& found,
                                T_ProgrammAenderungsGrund reason) {
    for (INT_PTR i = 0; i < found.GetSize(); ++i) {
        const CLaufendesProgrammInfo& info = found.ElementAt(i);
        for (INT_PTR w = 0; w < info.m_Fenster.GetSize(); ++w) {
            DWORD_PTR ignored = 0;
            SendMessageTimeoutA(
                info.m_Fenster.ElementAt(w), WM_GLOBAL_PROGRAMMUEBERWACHUNG_PROGRAMMBEENDEN,
                static_cast<WPARAM>(reason), 0, SMTO_BLOCK, kReplyTimeoutMs, &ignored);
        }
    }
}

void AlleKRProgrammeBeenden(CLaufendesProgrammInfoArray& found, T_ProgrammAenderungsGrund reason) {
    const WaitCursorScope waitCursor;
    SendeProgrammBeendenAnAlle(found, reason);
    CWarteAufAlleKRProgrammeBeenden dialog(reason, nullptr);
    dialog.DoModal();
}
