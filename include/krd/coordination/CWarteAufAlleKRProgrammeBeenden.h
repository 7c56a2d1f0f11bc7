// CWarteAufAlleKRProgrammeBeenden.h: the dialog that waits while the running programs end.
#pragma once

#include <krd/coordination/ProgrammAenderung.h>
#include <krd/platform/afx/CDialog.h>
#include <krd/platform/afx/CProgressCtrl.h>

#include <ctime>

/// "Bitte warten ...": asks the programs still running to end every half second, shows the
/// seconds passed, and ends (IDOK) when none answers any more or after 30 seconds. Enter,
/// Escape and the close box do nothing.
class KRD_API CWarteAufAlleKRProgrammeBeenden : public CDialog {
public:
    CWarteAufAlleKRProgrammeBeenden(T_ProgrammAenderungsGrund reason, CWnd* parent);

    /// The control id of the progress bar in the dialog template.
    static constexpr int kProgressId = 2005;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void StartTimer();

    CProgressCtrl m_Fortschritt;
    int m_MaxSekunden = 30;
    std::time_t m_Start = 0;
    T_ProgrammAenderungsGrund m_Grund;
};
