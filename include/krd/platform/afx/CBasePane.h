// CBasePane.h: the root of the frame's bars: alignment and docking styles, visibility, the size a
// bar wants, and where it is docked.
#pragma once

#include <krd/platform/afx/AfxDowncast.h>
#include <krd/platform/afx/CWnd.h>

class CDockSite;
class CDockingManager;
class CDockingPanesRow;
class CFrameWnd;

// Control-bar styles (the pane style, beside the window style).
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ORIENT_ANY (CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT)
#define CBRS_ALL 0x0040FFFFL
#define CBRS_NOALIGN 0x00000000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// The pane's own behaviour flags (SetControlBarStyle).
#define AFX_CBRS_FLOAT 0x1
#define AFX_CBRS_AUTOHIDE 0x2
#define AFX_CBRS_RESIZE 0x4
#define AFX_CBRS_CLOSE 0x8
#define AFX_CBRS_AUTO_ROLLUP 0x10
#define AFX_CBRS_REGULAR_TABS 0x20
#define AFX_DEFAULT_TOOLBAR_STYLE                                                                  \
    (WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |                \
     CBRS_HIDE_INPLACE)

/// How a pane comes to dock or float.
enum AFX_DOCK_METHOD { DM_UNKNOWN, DM_MOUSE, DM_DBL_CLICK, DM_SHOW, DM_RECT, DM_STANDARD };

/// A bar of a frame. Its pane style (CBRS_) says where it is aligned; the enabled alignment says
/// where it may dock. A pane that is not docked (a status bar, a menu bar) is laid out by the
/// docking manager at the side its alignment names.
class KRD_API CBasePane : public CWnd {
    DECLARE_DYNAMIC(CBasePane)
public:
    CBasePane();
    ~CBasePane() override;

    /// Makes the pane's window as a child of parent with the pane style dwStyle (its CBRS_
    /// bits; the window style bits of dwStyle become the window's style).
    virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                          const RECT& rect, CWnd* parent, UINT id,
                          DWORD controlBarStyle = AFX_CBRS_FLOAT);
    using CWnd::CreateEx;

    DWORD GetPaneStyle() const { return m_dwStyle; }
    virtual void SetPaneStyle(DWORD style) { m_dwStyle = style; }
    DWORD GetCurrentAlignment() const { return m_dwStyle & CBRS_ALIGN_ANY; }
    virtual void SetPaneAlignment(DWORD alignment);
    /// TRUE for a bar laid out along a row (top or bottom, or not aligned at all).
    virtual BOOL IsHorizontal() const;

    DWORD GetControlBarStyle() const { return m_dwControlBarStyle; }
    virtual void SetControlBarStyle(DWORD style) { m_dwControlBarStyle = style; }
    /// A bar placed in a dialog rather than a frame.
    BOOL IsDialogControl() const { return m_bIsDlgControl; }

    /// The sides the pane may dock at (CBRS_ALIGN_ bits).
    virtual void EnableDocking(DWORD alignment);
    DWORD GetEnabledAlignment() const { return m_dwEnabledAlignment; }
    virtual BOOL CanFloat() const { return (m_dwControlBarStyle & AFX_CBRS_FLOAT) != 0; }

    /// The size the pane wants: along the row (stretch: as long as the row) and across it.
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horz);
    /// The dock site the pane sits in, or null (not docked, or floating).
    CDockSite* GetParentDockSite() const;
    /// The row of its dock site the pane sits in, or null.
    CDockingPanesRow* GetPaneRow() const { return m_pDockBarRow; }
    virtual BOOL IsDocked() const;
    virtual BOOL IsFloating() const;
    /// Visible: its window is shown (a pane in a hidden floating frame is not visible).
    virtual BOOL IsVisible() const;
    /// Shows or hides the pane; unless delay is set the frame lays out its bars at once.
    virtual void ShowPane(BOOL show, BOOL delay, BOOL activate);
    /// The frame whose docking manager holds the pane (the dock site's frame for docked panes).
    CFrameWnd* GetDockSiteFrameWnd() const;

    /// Updates the command states of the pane's elements; the base has none.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler);

    // Used by the docking manager, the dock site and its rows.
    void SetPaneRow(CDockingPanesRow* row) { m_pDockBarRow = row; }
    CDockingManager* GetDockingManager() const { return m_pDockManager; }
    void SetDockingManager(CDockingManager* manager) { m_pDockManager = manager; }

protected:
    /// The pane style (CBRS_ bits).
    DWORD m_dwStyle = 0;
    /// The pane's own behaviour (AFX_CBRS_ bits).
    DWORD m_dwControlBarStyle = 0;
    DWORD m_dwEnabledAlignment = 0;
    BOOL m_bIsDlgControl = FALSE;
    CDockingPanesRow* m_pDockBarRow = nullptr;
    /// The manager that lays the pane out; a pane that goes first leaves it.
    CDockingManager* m_pDockManager = nullptr;

    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
