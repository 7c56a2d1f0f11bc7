// CDockingManager.h: the docking of a frame: its dock sites, the panes docked into them, the
// panes placed at its edges without docking, and the layout of all of them around the client.
#pragma once

#include <krd/platform/afx/CDockSite.h>

#include <vector>

/// One per frame that docks bars. The frame calls Create from its creation and
/// AdjustDockingLayout from its layout; everything else comes from the frame's own functions.
class KRD_API CDockingManager : public CObject {
public:
    CDockingManager();
    ~CDockingManager() override;

    BOOL Create(CFrameWnd* frame);
    /// The manager of a frame, or null: how panes find the frame's docking whatever kind of
    /// frame holds the manager.
    static CDockingManager* FromFrame(const CWnd* frame);
    CFrameWnd* GetDockSiteFrameWnd() const { return m_pParentWnd; }

    /// Makes the dock sites for the sides named (CBRS_ALIGN_ bits); sides that have one keep it.
    BOOL EnableDocking(DWORD alignment);
    CDockSite* GetDockSite(UINT dockSiteId) const;
    /// The dock site of a side (CBRS_ALIGN_TOP, ...), or null.
    CDockSite* FindDockSite(DWORD alignment) const;

    /// Places a pane that does not dock (status bar, menu bar) at the frame's edge its alignment
    /// names, outside the dock sites; tail puts it after (inside of) those placed before.
    BOOL AddPane(CBasePane* pane, BOOL tail = TRUE);
    /// Docks the pane into the dock site dockSiteId (0: the first site, top, bottom, left,
    /// right, that the pane's enabled alignment allows), at rect (screen coordinates) when given.
    void DockPane(CBasePane* pane, UINT dockSiteId = 0, LPCRECT rect = nullptr);
    /// Docks pane into the row of leftOf, directly before it. FALSE when leftOf is not docked.
    BOOL DockPaneLeftOf(CPane* pane, CPane* leftOf);
    /// Forgets the pane (it goes, or leaves the frame).
    void RemovePaneFromDockManager(CBasePane* pane);
    void ShowPane(CBasePane* pane, BOOL show, BOOL delay, BOOL activate);
    /// The docked or placed pane with this control id, or null.
    CBasePane* FindPaneByID(UINT id) const;
    /// Every pane the manager knows: the placed ones, then the docked ones site by site.
    std::vector<CBasePane*> GetPaneList() const;

    /// Lays out the placed panes and the dock sites in the frame's client area; what stays is
    /// the client rectangle for the view.
    virtual void AdjustDockingLayout();
    CRect GetClientAreaBounds() const { return m_rectClientAreaBounds; }

private:
    CFrameWnd* m_pParentWnd = nullptr;
    std::vector<CDockSite*> m_dockSites;
    std::vector<CBasePane*> m_placedPanes;
    CRect m_rectClientAreaBounds;

    CRect LayoutPlacedPanes(CRect client);
    CRect LayoutDockSites(CRect client);
};
