// CPane.h: a bar that docks at a side of its frame, can float in a mini frame of its own and dock
// back where it was.
#pragma once

#include <krd/platform/afx/CBasePane.h>

class CPaneFrameWnd;

/// A dockable bar. While floating it lives in a mini frame (a top-level tool window owned by its
/// frame); DockToRecentPos puts it back into the dock site and row it floated from.
class KRD_API CPane : public CBasePane {
    DECLARE_DYNCREATE(CPane)
public:
    CPane();
    ~CPane() override;

    /// Takes the pane out of its dock site into a mini frame at rect (screen coordinates).
    /// FALSE when the pane may not float or has no window.
    virtual BOOL FloatPane(CRect rect, AFX_DOCK_METHOD method = DM_UNKNOWN, bool show = true);
    /// Docks a floating pane back into the dock site and row it came from (a new row when that
    /// row is gone). FALSE when the pane does not float or has no frame to return to.
    virtual BOOL DockToRecentPos();
    /// Takes the pane out of its dock site (it stays a child of the frame, not laid out); unless
    /// delay is set the frame lays out its bars at once.
    virtual void UndockPane(BOOL delay = FALSE);
    BOOL IsFloating() const override { return m_pMiniFrame != nullptr; }
    CPaneFrameWnd* GetParentMiniFrame() const { return m_pMiniFrame; }
    BOOL IsVisible() const override;

    /// The size the pane has when nothing else says (its window's size at creation).
    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;

protected:
    /// Where the pane was docked before it floated.
    struct RecentDockInfo {
        CFrameWnd* frame = nullptr;
        UINT dockSiteId = 0;
        int rowIndex = -1;
        int indexInRow = -1;
        /// The pane was alone in its row: docking back makes the row again.
        bool rowOfItsOwn = false;
    };
    RecentDockInfo m_recentDockInfo;
    CPaneFrameWnd* m_pMiniFrame = nullptr;
    CSize m_sizeDefault{0, 0};

    /// Puts the pane into the place m_recentDockInfo names (its window already in the site).
    void DockToRecentSite();

    afx_msg void OnDestroy();
    afx_msg int OnCreate(LPCREATESTRUCTA createStruct);

    DECLARE_MESSAGE_MAP()
};
