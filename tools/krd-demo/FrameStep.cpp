// FrameStep.cpp: steps 9 and 10 of the tour: the program's main window with its menu bar,
// toolbars, status bar and a context menu in two looks at the screen's resolution, and the search
// for running programs of the family with the waiting dialog of a coordinated end.
#include "DemoContext.h"
#include "DemoFiles.h"
#include "DemoIds.h"
#include "DemoMainFrame.h"
#include "DemoReport.h"

#include <krd/coordination.h>
#include <krd/core/app.h>
#include <krd/platform/afx.h>
#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/WindowRender.h>

namespace {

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

/// The resolution the pictures are taken at, for their names: "96dpi", "144dpi".
CString DpiSuffix() {
    const HDC screen = GetDC(nullptr);
    CString suffix;
    suffix.Format("%ddpi", GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    return suffix;
}

CRect RectInFrame(CWnd& frame, CWnd& part) {
    CRect rect;
    part.GetWindowRect(&rect);
    frame.ScreenToClient(&rect);
    return rect;
}

/// The program checks what it built: the library's look menu in "Ansicht", the extra toolbar in
/// the main toolbar's row after it, the status bar at the bottom.
bool CheckBars(CDemoMainFrame& frame, DemoReport& report) {
    CMenu* menu = CMenu::FromHandle(frame.Menu());
    CString looks;
    for (UINT item = 0; item < menu->GetMenuItemCount(); ++item) {
        CString caption;
        menu->GetMenuString(item, caption, MF_BYPOSITION);
        if (caption == "&Ansicht" && menu->GetSubMenu(static_cast<int>(item)) != nullptr)
            menu->GetSubMenu(static_cast<int>(item))->GetMenuString(2, looks, MF_BYPOSITION);
    }
    CZUVAzuzBaseToolBar* extra = GetDockToolbarManager_DefaultToolbarInfoArray().GetToolbar(&frame);
    const CRect main = RectInFrame(frame, frame.MainToolBar());
    const CRect after = extra != nullptr ? RectInFrame(frame, *extra) : CRect();
    CRect client, status = RectInFrame(frame, frame.StatusBar());
    frame.GetClientRect(&client);
    report.Line("Men\xC3\xBC"
                "leiste: %d Men\xC3\xBC"
                "s, in \"Ansicht\": %s",
                frame.MenuBar().GetCount(), DemoReport::Utf8(looks).c_str());
    report.Line("Hauptleiste %d Kn\xC3\xB6"
                "pfe bei x=%d, Zusatzleiste bei x=%d in derselben Reihe",
                frame.MainToolBar().GetCount(), main.left, after.left);
    report.Line("Statusleiste: \"%s\" | \"%s\" | \"%s\"",
                DemoReport::Utf8(frame.StatusBar().GetPaneText(0)).c_str(),
                DemoReport::Utf8(frame.StatusBar().GetPaneText(1)).c_str(),
                DemoReport::Utf8(frame.StatusBar().GetPaneText(2)).c_str());
    const bool ok = looks == "&Darstellung" && extra != nullptr && after.top == main.top &&
                    after.left >= main.right && status.bottom == client.bottom;
    if (!ok)
        report.Failure("Men\xC3\xBC"
                       "leiste, Werkzeugleisten oder Statusleiste stehen nicht, wo sie sollen.",
                       CString());
    return ok;
}

/// The context menu of a roof face over the plan, its first item highlighted.
bool PictureOfContextMenu(CDemoMainFrame& frame, DemoContext& context, DemoReport& report) {
    const HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_KONTEXTMENUE));
    const CString path = context.outputFolder + "Kontextmenue-" + DpiSuffix() + ".png";
    context.boxes->PictureOfNextPopupMenu(LinuxPathOf(path), 0);
    CRect view;
    frame.GetWindowRect(&view);
    ZUVAzuzBaseTrackPopupMenu(GetSubMenu(menu, 0), view.left + 200, view.top + 160, &frame, FALSE);
    DestroyMenu(menu);
    if (!context.boxes->TakePopupMenuPictured()) {
        report.Failure("Das Bild des Kontextmen\xC3\xBC"
                       "s wurde nicht geschrieben.",
                       path);
        return false;
    }
    report.Line("Kontextmen\xC3\xBC: %s", DemoReport::Utf8(path).c_str());
    return true;
}

} // namespace

bool ShowMainFrame(DemoReport& report, DemoContext& context) {
    auto* frame = new CDemoMainFrame;
    CString failure;
    if (!frame->CreateWithBars(failure)) {
        report.Failure(failure, CString());
        if (frame->GetSafeHwnd() != nullptr)
            frame->DestroyWindow(); // the frame deletes itself
        else
            delete frame;
        return false;
    }
    AfxGetApp()->m_pMainWnd = frame;
    SetzeHinweis(1, "Fl\xE4"
                    "che 41,64 m\xB2");
    frame->StatusBar().SetIndicatorSize();
    bool ok = CheckBars(*frame, report);
    const CString dpi = DpiSuffix();
    int lookIndex = -1;
    OnChangeApplicationLook(frame, 0, lookIndex); // the family's default look
    report.Line("Darstellung %d (Office 2003), %s", lookIndex, dpi.GetString());
    ok = PictureOfWindow(*frame, context.outputFolder + "Hauptfenster-Office2003-" + dpi + ".png",
                         report) &&
         ok;
    ok = PictureOfContextMenu(*frame, context, report) && ok;
    OnChangeApplicationLook(frame, GetAppLookIDArray().IndexToID(9), lookIndex);
    report.Line("Darstellung %d (Windows 7), gespeichert als \"ApplicationLook2\" = %d", lookIndex,
                GetApplicationAppLookIndex());
    return PictureOfWindow(*frame, context.outputFolder + "Hauptfenster-Windows7-" + dpi + ".png",
                           report) &&
           ok;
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
