// CFrameWnd.h: the frame window: a top-level window with menu, accelerators and title from one
// resource id, that routes commands (frame, then the application) and keeps its menu's and
// bars' command states up to date.
#pragma once

#include <krd/platform/afx/CWnd.h>

class CCreateContext;

/// Frame styles of LoadFrame.
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L

/// A frame window. Frames are made with new and delete themselves when their window ends.
class KRD_API CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    /// Disables menu items without a command handler when their menu opens.
    BOOL m_bAutoMenuEnable = TRUE;
    /// The menu bar loaded by LoadFrame (destroyed with the frame's window).
    HMENU m_hMenuDefault = nullptr;
    HACCEL m_hAccelTable = nullptr;
    /// The frame's title (the first part of the resource's string up to "\n").
    CString m_strTitle;

    using CWnd::Create; // the window's own Create stays callable
    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* parent = nullptr, LPCSTR menuName = nullptr,
                DWORD exStyle = 0, CCreateContext* context = nullptr);
    /// Makes the frame's window with the menu, the accelerators and the title (string) of the
    /// resource id, from the resource chain's modules.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    BOOL LoadAccelTable(LPCSTR resourceName);

    /// Routes a command: the frame's message map, then the application's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    /// Lays out the frame's client area: bars (later) and the child filling the rest
    /// (AFX_IDW_PANE_FIRST).
    virtual void RecalcLayout(BOOL notify = TRUE);
    /// Sets the title shown in the caption (with FWS_ADDTOTITLE the frame's title).
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    /// The status-bar prompt of a command: the string resource of its id up to "\n".
    virtual void GetMessageString(UINT id, CString& message) const;
    /// The frame whose document the person works on: the frame itself; an MDI frame answers
    /// with its active document window.
    virtual CFrameWnd* GetActiveFrame() { return this; }
    CString GetTitle() const { return m_strTitle; }
    void SetTitle(LPCSTR title) { m_strTitle = title; }

    static const CRect rectDefault;

protected:
    void PostNcDestroy() override;
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);
    /// Updates the command states of a menu's items through the frame's routing.
    void UpdateMenuCommands(CMenu* popup, UINT index, BOOL sysMenu);

    DECLARE_MESSAGE_MAP()
};
