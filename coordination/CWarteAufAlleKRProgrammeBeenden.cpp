// CWarteAufAlleKRProgrammeBeenden.cpp: the waiting dialog of the coordinated shutdown.
#include <krd/coordination/CWarteAufAlleKRProgrammeBeenden.h>
#include <krd/coordination/LaufendeProgramme.h>
#include <krd/platform/afx/AfxWindowMessages.h>
#include <krd/platform/afx/CDataExchange.h>
#include <krd/platform/ui/MessageBox.h>

namespace {

// There is only one timer, and it is restarted after every tick.
constexpr UINT_PTR kTimerId = 1000;
constexpr UINT kTimerMs = 500;

} // namespace

BEGIN_MESSAGE_MAP(CWarteAufAlleKRProgrammeBeenden, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

CWarteAufAlleKRProgrammeBeenden::CWarteAufAlleKRProgrammeBeenden(T_ProgrammAenderungsGrund reason,
                                                                 CWnd* parent)
    : CDialog("IDD_KRD_WARTE_AUF_MANDANTEN_PROGRAMMBEENDIGUNGEN", parent), m_Grund(reason) {}

void CWarteAufAlleKRProgrammeBeenden::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kProgressId, m_Fortschritt);
}

// The start time is recorded in whole seconds, and the progress bar counts seconds from 0 to
// m_MaxSekunden.
BOOL CWarteAufAlleKRProgrammeBeenden::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Start = std::time(nullptr);
    m_Fortschritt.SetRange(0, static_cast<short>(m_MaxSekunden));
    StartTimer();
    CenterWindow(GetDesktopWindow());
    return TRUE;
}

// The dialog ends only when the programs are gone or the time is up.
void CWarteAufAlleKRProgrammeBeenden::OnOK() {}
void CWarteAufAlleKRProgrammeBeenden::OnCancel() {}

void CWarteAufAlleKRProgrammeBeenden::StartTimer() {
    SetTimer(kTimerId, kTimerMs, nullptr);
}

// The timer is stopped first because the search below can block for up to five seconds per window,
// longer than the 500 ms interval. Each tick asks all windows again. The dialog closes when time
// is up or no program still answers that it needs a restart. Otherwise it repeats the end request,
// for example setting the bar to 3 after three seconds, and rearms the timer.
void CWarteAufAlleKRProgrammeBeenden::OnTimer(UINT_PTR /*id*/) {
    const auto elapsed = static_cast<int>(std::time(nullptr) - m_Start);
    KillTimer(kTimerId);
    if (elapsed >= m_MaxSekunden) {
        EndDialog(IDOK);
        return;
    }
    CLaufendesProgrammInfoArray stillRunning;
    AlleKRProgrammeInformieren(stillRunning, m_Grund);
    if (stillRunning.IsEmpty()) {
        EndDialog(IDOK);
        return;
    }
    SendeProgrammBeendenAnAlle(stillRunning, m_Grund);
    m_Fortschritt.SetPos(elapsed);
    StartTimer();
}
