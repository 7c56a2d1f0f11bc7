// CDockingManager.cpp: the docking of a frame and the layout of its bars around the client area.
#include <krd/platform/afx/CDockingManager.h>

#include <krd/platform/afx/CFrameWnd.h>
#include <krd/platform/afx/CPaneFrameWnd.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace {

// Which manager docks the bars of which frame (frames of any kind hold one).
struct ManagerRegistry {
    // One lock guards the map for every manager and every thread.
    std::mutex lock;
    std::map<const CWnd*, CDockingManager*> byFrame;
};

// Built on first use, so any manager can reach it from any constructor or destructor.
ManagerRegistry& Registry() {
    static ManagerRegistry registry;
    return registry;
}

// Pairs a side with the control ID its dock site is created under.
struct SideOfSite {
    DWORD alignment;
    UINT id;
};
// The order in which a pane without a chosen site looks for one, and the order of the layout.
constexpr SideOfSite kSides[] = {{CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP},
                                 {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
                                 {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
                                 {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT}};

} // namespace

CDockingManager::CDockingManager() = default;

CDockingManager::~CDockingManager() {
    {
        // The entry is removed only if it still names this manager, so a newer manager registered
        // for the same frame stays findable.
        std::lock_guard guard(Registry().lock);
        const auto found = Registry().byFrame.find(m_pParentWnd);
        if (found != Registry().byFrame.end() && found->second == this)
            Registry().byFrame.erase(found);
    }
    // Panes are detached before the sites are deleted, because GetPaneList walks the sites' rows.
    for (CBasePane* pane : GetPaneList())
        pane->SetDockingManager(nullptr);
    // The sites are created with new in EnableDocking and owned here.
    for (CDockSite* site : m_dockSites)
        delete site;
}

// Registers this manager for the frame and replaces any earlier entry for that frame.
BOOL CDockingManager::Create(CFrameWnd* frame) {
    if (frame == nullptr)
        return FALSE;
    m_pParentWnd = frame;
    std::lock_guard guard(Registry().lock);
    Registry().byFrame[frame] = this;
    return TRUE;
}

CDockingManager* CDockingManager::FromFrame(const CWnd* frame) {
    std::lock_guard guard(Registry().lock);
    const auto found = Registry().byFrame.find(frame);
    return found == Registry().byFrame.end() ? nullptr : found->second;
}

// Creates one site for each requested side that has none yet. A failed side is deleted and makes
// the result FALSE, but the remaining sides are still tried.
BOOL CDockingManager::EnableDocking(DWORD alignment) {
    if (m_pParentWnd == nullptr || m_pParentWnd->m_hWnd == nullptr)
        return FALSE;
    BOOL created = TRUE;
    for (const SideOfSite& side : kSides) {
        if ((alignment & side.alignment) == 0 || FindDockSite(side.alignment) != nullptr)
            continue;
        auto* site = new CDockSite;
        if (!site->Create(side.alignment, m_pParentWnd, side.id)) {
            delete site;
            created = FALSE;
            continue;
        }
        site->SetDockingManager(this);
        m_dockSites.push_back(site);
    }
    return created;
}

CDockSite* CDockingManager::GetDockSite(UINT dockSiteId) const {
    for (CDockSite* site : m_dockSites)
        if (site->m_hWnd != nullptr && static_cast<UINT>(site->GetDlgCtrlID()) == dockSiteId)
            return site;
    return nullptr;
}

// Matches the masked alignment exactly, so a request naming two sides finds no site.
CDockSite* CDockingManager::FindDockSite(DWORD alignment) const {
    for (CDockSite* site : m_dockSites)
        if (site->GetCurrentAlignment() == (alignment & CBRS_ALIGN_ANY))
            return site;
    return nullptr;
}

BOOL CDockingManager::AddPane(CBasePane* pane, BOOL tail) {
    if (pane == nullptr)
        return FALSE;
    // A pane already in the list keeps its place. tail FALSE puts a new pane first, so
    // LayoutPlacedPanes gives it the outermost strip.
    if (std::find(m_placedPanes.begin(), m_placedPanes.end(), pane) == m_placedPanes.end())
        m_placedPanes.insert(tail ? m_placedPanes.end() : m_placedPanes.begin(), pane);
    pane->SetDockingManager(this);
    return TRUE;
}

void CDockingManager::DockPane(CBasePane* pane, UINT dockSiteId, LPCRECT rect) {
    // Only panes of class CPane can dock into a site; other panes do nothing here.
    auto* dockable = DYNAMIC_DOWNCAST(CPane, pane);
    if (dockable == nullptr || m_pParentWnd == nullptr)
        return;
    CDockSite* site = nullptr;
    // A site named by ID is used only if the pane allows that side. Otherwise the pane is not
    // docked at all.
    if (dockSiteId != 0) {
        site = GetDockSite(dockSiteId);
        if (site != nullptr && (site->GetCurrentAlignment() & pane->GetEnabledAlignment()) == 0)
            site = nullptr; // the pane may not dock at that side
    } else {
        // Without an ID, the first existing site in kSides order (top, bottom, left, right) that
        // the pane allows is used.
        for (const SideOfSite& side : kSides)
            if ((pane->GetEnabledAlignment() & side.alignment) != 0 &&
                (site = FindDockSite(side.alignment)) != nullptr)
                break;
    }
    if (site == nullptr)
        return;
    // A floating pane is let go by its mini-frame before the site takes it.
    if (CPaneFrameWnd* miniFrame = dockable->GetParentMiniFrame())
        miniFrame->ReleasePane(site);
    site->DockPane(dockable, DM_UNKNOWN, rect);
    dockable->SetDockingManager(this);
    // The frame's layout is recomputed so the site's new depth takes effect.
    m_pParentWnd->RecalcLayout();
}

BOOL CDockingManager::DockPaneLeftOf(CPane* pane, CPane* leftOf) {
    if (pane == nullptr || leftOf == nullptr || m_pParentWnd == nullptr)
        return FALSE;
    // leftOf's site must be one of this manager's sites. Otherwise the call returns FALSE without
    // touching the pane.
    CDockSite* site = leftOf->GetParentDockSite();
    if (site == nullptr ||
        std::find(m_dockSites.begin(), m_dockSites.end(), site) == m_dockSites.end())
        return FALSE;
    if (CPaneFrameWnd* miniFrame = pane->GetParentMiniFrame())
        miniFrame->ReleasePane(site);
    if (!site->DockPaneLeftOf(pane, leftOf))
        return FALSE;
    pane->SetDockingManager(this);
    m_pParentWnd->RecalcLayout();
    return TRUE;
}

void CDockingManager::RemovePaneFromDockManager(CBasePane* pane) {
    if (pane == nullptr)
        return;
    // The pane is taken out of the placed list and out of any site that holds it. Its manager is
    // cleared only if that manager is this one.
    m_placedPanes.erase(std::remove(m_placedPanes.begin(), m_placedPanes.end(), pane),
                        m_placedPanes.end());
    if (auto* dockable = DYNAMIC_DOWNCAST(CPane, pane))
        for (CDockSite* site : m_dockSites)
            if (site->ContainsPane(dockable))
                site->RemovePaneFromDockSite(dockable);
    if (pane->GetDockingManager() == this)
        pane->SetDockingManager(nullptr);
}

void CDockingManager::ShowPane(CBasePane* pane, BOOL show, BOOL delay, BOOL activate) {
    if (pane != nullptr)
        pane->ShowPane(show, delay, activate);
}

CBasePane* CDockingManager::FindPaneByID(UINT id) const {
    for (CBasePane* pane : GetPaneList())
        if (pane->m_hWnd != nullptr && static_cast<UINT>(pane->GetDlgCtrlID()) == id)
            return pane;
    return nullptr;
}

// Placed panes come first, then docked panes site by site and row by row.
std::vector<CBasePane*> CDockingManager::GetPaneList() const {
    std::vector<CBasePane*> panes(m_placedPanes);
    for (CDockSite* site : m_dockSites)
        for (int index = 0; index < site->GetRowCount(); ++index)
            for (CPane* pane : site->GetRow(index)->GetPaneList())
                panes.push_back(pane);
    return panes;
}

void CDockingManager::AdjustDockingLayout() {
    if (m_pParentWnd == nullptr || m_pParentWnd->m_hWnd == nullptr)
        return;
    CRect client;
    m_pParentWnd->GetClientRect(&client);
    // Placed panes take their strips from the client rectangle first, the dock sites share what is
    // left, and the remainder is the area left to the client.
    m_rectClientAreaBounds = LayoutDockSites(LayoutPlacedPanes(client));
}

// Each visible pane takes a strip from one edge of what remains. Example: a client of 800x600 and
// a 30-high top pane give the pane 0..30 and leave top at 30. A 20-high bottom pane then takes
// 580..600.
CRect CDockingManager::LayoutPlacedPanes(CRect rest) {
    for (CBasePane* pane : m_placedPanes) {
        if (pane->m_hWnd == nullptr || !pane->IsVisible())
            continue;
        const DWORD alignment = pane->GetCurrentAlignment();
        const BOOL horz = (alignment & CBRS_ORIENT_VERT) == 0;
        const CSize size = pane->CalcFixedLayout(TRUE, horz);
        CRect place = rest;
        if ((alignment & CBRS_ALIGN_BOTTOM) != 0) {
            // The min and max clamps keep a strip inside the remaining rectangle, so an oversized
            // pane is squeezed and the rectangle never turns inside out.
            place.top = std::max(rest.top, rest.bottom - size.cy);
            rest.bottom = place.top;
        } else if ((alignment & CBRS_ALIGN_LEFT) != 0) {
            place.right = std::min(rest.right, rest.left + size.cx);
            rest.left = place.right;
        } else if ((alignment & CBRS_ALIGN_RIGHT) != 0) {
            place.left = std::max(rest.left, rest.right - size.cx);
            rest.right = place.left;
        } else { // at the top, also a pane without alignment
            place.bottom = std::min(rest.bottom, rest.top + size.cy);
            rest.top = place.bottom;
        }
        pane->MoveWindow(&place);
    }
    return rest;
}

// Follows kSides order: the top and bottom sites span the full remaining width, and the left and
// right sites fit between them. Example: with 0..800 by 30..580 remaining, a 40-deep top site
// takes 30..70.
CRect CDockingManager::LayoutDockSites(CRect rest) {
    for (const SideOfSite& side : kSides) {
        CDockSite* site = FindDockSite(side.alignment);
        if (site == nullptr)
            continue;
        const CSize size = site->CalcFixedLayout(FALSE, site->IsHorizontal());
        CRect place = rest;
        switch (side.alignment) {
        case CBRS_ALIGN_TOP:
            place.bottom = std::min(rest.bottom, rest.top + size.cy);
            rest.top = place.bottom;
            break;
        case CBRS_ALIGN_BOTTOM:
            place.top = std::max(rest.top, rest.bottom - size.cy);
            rest.bottom = place.top;
            break;
        case CBRS_ALIGN_LEFT:
            place.right = std::min(rest.right, rest.left + size.cx);
            rest.left = place.right;
            break;
        // Only the right side is left for this branch.
        default:
            place.left = std::max(rest.left, rest.right - size.cx);
            rest.right = place.left;
            break;
        }
        site->RepositionPanes(place);
    }
    return rest;
}
