// CMainStatusBar.h: the program's status bar: a message pane, indicator panes sized to their
// texts that change only when their text does, hints by pane number, and a progress bar laid
// over the bar.
#pragma once

#include <krd/platform/afx/CMFCStatusBar.h>
#include <krd/platform/afx/CProgressCtrl.h>

class KRD_API CMainStatusBar : public CMFCStatusBar {
    DECLARE_DYNAMIC(CMainStatusBar)
public:
    CMainStatusBar() = default;

    /// Without a window nothing happens and the result is TRUE.
    BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE) override;
    /// Sets the pane only when its text differs (exactly); then changed becomes true. The flag
    /// is never reset, so one flag can collect several calls.
    void SetPaneTextBeiBedarf(int index, const CString& text, BOOL update, bool& changed);
    /// Indicator panes as wide as their texts in the bar's font, the message pane stretching;
    /// the bar is drawn again at once.
    void SetIndicatorSize();
    /// Every indicator pane to a single blank, then sized to it.
    void ClearAllPanes();
    /// A new visible smooth progress bar over the whole status bar. The caller owns it (sets
    /// its range and position, destroys and deletes it); one that could not be made is
    /// returned all the same, without a window.
    CProgressCtrl* ShowProgressCtrl();
};

/// The program's status bar, set by the program once it has made it (the library never sets or
/// clears it). Users check it for null and its window with IsWindow.
KRD_API extern CMainStatusBar* pProgrammStatusBar;

/// Shows the text in the pane of the program's status bar at once, even while the caller keeps
/// the message loop busy. Nothing without a status bar.
KRD_API void SetzeHinweis(int pane, CString text);
