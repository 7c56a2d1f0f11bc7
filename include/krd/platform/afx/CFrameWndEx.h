// CFrameWndEx.h: the feature pack's frame window: a frame whose bars are docked and drawn in the
// application's look.
#pragma once

#include <krd/platform/afx/CDockingManager.h>
#include <krd/platform/afx/CFrameWnd.h>

/// A frame with a docking manager: its bars dock at its sides, placed panes (status bar, menu
/// bar) sit at its edges, and the view takes the rest.
class KRD_API CFrameWndEx : public CFrameWnd {
    DECLARE_DYNCREATE(CFrameWndEx)
public:
    CFrameWndEx() = default;
    ~CFrameWndEx() override = default;

    CDockingManager* GetDockingManager() { return &m_dockManager; }
    BOOL EnableDocking(DWORD alignment);
    void DockPane(CBasePane* pane, UINT dockSiteId = 0, LPCRECT rect = nullptr);
    BOOL DockPaneLeftOf(CPane* pane, CPane* leftOf);
    BOOL AddPane(CBasePane* pane, BOOL tail = TRUE);
    void RemovePaneFromDockManager(CBasePane* pane);
    void ShowPane(CBasePane* pane, BOOL show, BOOL delay, BOOL activate);
    /// Lays out the bars, then the view (AFX_IDW_PANE_FIRST) in the rest of the client area.
    void RecalcLayout(BOOL notify = TRUE) override;

protected:
    CDockingManager m_dockManager;
    /// Moving the bars may size windows that ask for the layout again.
    bool m_bInRecalcLayout = false;

    afx_msg int OnCreate(LPCREATESTRUCTA createStruct);
    /// Alt and a letter (SC_KEYMENU) open the menu bar's menu of that mnemonic.
    afx_msg void OnSysCommand(UINT command, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
