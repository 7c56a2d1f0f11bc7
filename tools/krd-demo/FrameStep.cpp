// FrameStep.cpp: steps 9 and 10 of the tour: the program's main window in two looks, and the
// search for running programs of the family with the waiting dialog of a coordinated end.
#include "DemoContext.h"
#include "DemoFiles.h"
#include "DemoReport.h"

#include <krd/coordination.h>
#include <krd/core/app.h>
#include <krd/platform/afx.h>
#include <krd/platform/ui/WindowRender.h>

namespace {

/// The demo's main window: a frame with a few controls, enough to show a look.
class CDemoMainFrame : public CFrameWndEx {
public:
    bool CreateWithControls() {
        if (!Create(nullptr, "Dachplaner-Demo", WS_OVERLAPPEDWINDOW, CRect(0, 0, 560, 300)))
            return false;
        m_text.Create("Dach S\xFC"
                      "d: 41,64 m\xB2 netto",
                      WS_CHILD | WS_VISIBLE, CRect(20, 20, 300, 40), this);
        m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 50, 300, 74), this, 1001);
        m_edit.SetWindowText("Haus M\xFCller, Dachgeschoss");
        m_check.Create("Abz\xFCge anzeigen", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                       CRect(20, 90, 300, 112), this, 1002);
        m_check.SetCheck(BST_CHECKED);
        m_button.Create("Berechnen", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON,
                        CRect(20, 130, 140, 158), this, 1003);
        ShowWindow(SW_SHOW);
        UpdateWindow();
        return true;
    }

private:
    CStatic m_text;
    CEdit m_edit;
    CButton m_check;
    CButton m_button;
};

/// Renders the main window into the output folder; false with the reason.
bool PictureOfWindow(CWnd& window, const CString& path, DemoReport& report) {
    window.RedrawWindow(nullptr, nullptr,
                        RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    const CString linuxPath = LinuxPathOf(path);
    if (linuxPath.IsEmpty() || !krd::RenderWindowToPng(window.m_hWnd, linuxPath.GetString())) {
        report.Failure("Das Bild des Hauptfensters wurde nicht geschrieben.", path);
        return false;
    }
    report.Line("Bild: %s", DemoReport::Utf8(path).c_str());
    return true;
}

/// The demo answers the search itself that it need not end: a tour does not end itself.
unsigned int DemoNeedsNoRestart(T_ProgrammAenderungsGrund) {
    return Result_ProgrammAenderung_BenoetigeKeinenNeustart;
}

} // namespace

bool ShowMainFrame(DemoReport& report, DemoContext& context) {
    auto* frame = new CDemoMainFrame;
    if (!frame->CreateWithControls()) {
        delete frame;
        report.Failure("Das Hauptfenster wurde nicht angelegt.", CString());
        return false;
    }
    AfxGetApp()->m_pMainWnd = frame;
    int lookIndex = -1;
    OnChangeApplicationLook(frame, 0, lookIndex); // the family's default look
    report.Line("Darstellung %d (Office 2003)", lookIndex);
    if (!PictureOfWindow(*frame, context.outputFolder + "Hauptfenster-Office2003.png", report))
        return false;
    OnChangeApplicationLook(frame, GetAppLookIDArray().IndexToID(9), lookIndex);
    report.Line("Darstellung %d (Windows 7), gespeichert als \"ApplicationLook2\" = %d", lookIndex,
                GetApplicationAppLookIndex());
    return PictureOfWindow(*frame, context.outputFolder + "Hauptfenster-Windows7.png", report);
}

bool ShowCoordination(DemoReport& report, DemoContext& context) {
    GetProgrammAenderungResult = &DemoNeedsNoRestart;
    CLaufendesProgrammInfoArray found;
    const auto reason = static_cast<T_ProgrammAenderungsGrund>(1);
    AlleKRProgrammeInformieren(found, reason);
    report.Line("Laufende Programme, die beendet werden m\xC3\xBCssten: %d",
                static_cast<int>(found.GetSize()));
    const CString picture = context.outputFolder + "Wartedialog.png";
    context.boxes->PictureOfNextDialog(LinuxPathOf(picture));
    AlleKRProgrammeBeenden(found, reason); // the waiting dialog ends at its first look
    GetProgrammAenderungResult = nullptr;
    if (!context.boxes->TakeDialogPictured()) {
        report.Failure("Das Bild des Wartedialogs wurde nicht geschrieben.", picture);
        return false;
    }
    report.Line("Wartedialog \"Bitte warten ...\": %s", DemoReport::Utf8(picture).c_str());
    return true;
}
