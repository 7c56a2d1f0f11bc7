// CDockToolbarManager.cpp: the docking policy of the programs' toolbars and the free functions
// for docking, arranging and freeing them.
#include <krd/menus/CDockToolbarManager.h>

#include <algorithm>

namespace {

// The installed policy. A plain pointer (constant-initialised); the holder deletes it when the
// library goes.
CDockToolbarManager* gManager = nullptr;

// A function-local static of this type deletes whatever policy is installed when static objects
// are destroyed.
struct ManagerHolder {
    ManagerHolder() = default;
    ~ManagerHolder() {
        delete gManager;
        gManager = nullptr;
    }
    ManagerHolder(const ManagerHolder&) = delete;
    ManagerHolder& operator=(const ManagerHolder&) = delete;
};

// Both the getter and the setter call this, so the holder exists before any policy is stored.
void EnsureHolder() {
    static ManagerHolder holder;
}

// The frame's docking: frames of every kind that dock bars hold a docking manager.
CDockingManager* DockingOf(CWnd* frame) {
    // Only windows derived from CFrameWnd get a docking manager. For any other window, or null,
    // the docking calls below do nothing.
    return DYNAMIC_DOWNCAST(CFrameWnd, frame) != nullptr ? CDockingManager::FromFrame(frame)
                                                         : nullptr;
}

CWnd* ThreadMainWindow() {
    CWinThread* thread = AfxGetThread();
    return thread != nullptr ? thread->GetMainWnd() : nullptr;
}

} // namespace

// With no policy installed, a default one is made with resource ID 0 and no module, which never
// creates an extra toolbar.
CDockToolbarManager& GetDockToolbarManager() {
    EnsureHolder();
    if (gManager == nullptr)
        gManager = new CDockToolbarManager(0, nullptr);
    return *gManager;
}

// Takes ownership of the new policy and deletes the previous one. Installing the current policy
// again does nothing, so it is not deleted while in use. Null clears the policy, and the next
// getter call makes a default one.
void SetDockToolbarManager(CDockToolbarManager* manager) {
    EnsureHolder();
    if (manager == gManager)
        return;
    delete gManager;
    gManager = manager;
}

CDockToolbarManager::CDockToolbarManager(UINT idExtraToolbar, HINSTANCE module)
    : m_nIDExtraToolbar(idExtraToolbar), m_hInstExtraToolbar(module) {}

CDockToolbarManager::~CDockToolbarManager() = default;

// This and DockZusatzPane both just dock the bar where asked. The classes below change only the
// first-pane placement.
void CDockToolbarManager::DockFirstPane(CWnd* frame, CZUVAzuzBaseToolBar* toolBar, UINT dockBarId,
                                        const RECT* rect) {
    DockPaneHelper(frame, toolBar, dockBarId, rect);
}

void CDockToolbarManager::DockZusatzPane(CWnd* frame, CZUVAzuzBaseToolBar* toolBar, UINT dockBarId,
                                         const RECT* rect) {
    DockPaneHelper(frame, toolBar, dockBarId, rect);
}

void CDockToolbarManager::BevoreDelete(CWnd* frame) {
    GetDockToolbarManager_DefaultToolbarInfoArray().BevoreDelete(frame);
}

void CDockToolbarManager::BevoreDelete(CZUVAzuzBaseToolBar* toolBar) {
    GetDockToolbarManager_DefaultToolbarInfoArray().BevoreDelete(toolBar);
}

void CDockToolbarManager::UndockAndFreeToolbar(CWnd* frame) {
    GetDockToolbarManager_DefaultToolbarInfoArray().UndockAndFreeToolbar(frame);
}

void CDockToolbarManager::UndockAndFree_MainframeToolbar() {
    UndockAndFreeToolbar(ThreadMainWindow());
}

void CDockToolbarManager::EntferneDefaultToolbarEintraege(CZUVAzuzBaseToolBar*) {}

CWnd* CDockToolbarManager::GetZusatzToolbarOwner() {
    return ThreadMainWindow();
}

int CDockToolbarManager::DoAppendZusatztoolbar(CZUVAzuzBaseToolBar*) {
    return TRUE;
}

// Returns FALSE for a null bar or one whose resource ID is listed in m_arrAusnahmen, and TRUE for
// all others.
int CDockToolbarManager::HabeZusatztoolbarFuerDieseToolbar(CZUVAzuzBaseToolBar* toolBar) {
    if (toolBar == nullptr)
        return FALSE;
    for (INT_PTR i = 0; i < m_arrAusnahmen.GetSize(); ++i)
        if (m_arrAusnahmen[i] == toolBar->GetResourceID())
            return FALSE;
    return TRUE;
}

// The owner passed on is the thread's main window, so the extra toolbar's commands go there even
// when the bar sits in another frame.
CZUVAzuzBaseToolBar* CDockToolbarManager::GetOrCreateToolbar(CWnd* frame) {
    return GetDockToolbarManager_DefaultToolbarInfoArray().GetOrCreateToolbar(
        frame, m_nIDExtraToolbar, m_hInstExtraToolbar, GetZusatzToolbarOwner());
}

// Needs frame, bar and neighbour. After docking, the row is arranged again so it shows the new
// order.
void CDockToolbarManager::DockPaneLeftOf(CWnd* frame, CZUVAzuzBaseToolBar* toolBar, CPane* leftOf) {
    if (frame == nullptr || toolBar == nullptr || leftOf == nullptr)
        return;
    if (CDockingManager* docking = DockingOf(frame))
        docking->DockPaneLeftOf(toolBar, leftOf);
    ArrangeDockingPanesRow(*toolBar);
}

// The bar is docked first because a pane can only be placed left of one that is already docked, so
// the extra toolbar ends up in front of it. The default entries are removed whenever an extra
// toolbar applies, even when none is appended.
void CDockToolbarManager_ImmerAmAnfang::DockFirstPane(CWnd* frame, CZUVAzuzBaseToolBar* toolBar,
                                                      UINT dockBarId, const RECT* rect) {
    if (toolBar == nullptr)
        return;
    const int has = HabeZusatztoolbarFuerDieseToolbar(toolBar);
    const int append = DoAppendZusatztoolbar(toolBar);
    if (has)
        EntferneDefaultToolbarEintraege(toolBar);
    CDockToolbarManager::DockFirstPane(frame, toolBar, dockBarId, rect);
    if (!has || !append)
        return;
    if (CZUVAzuzBaseToolBar* extra = GetOrCreateToolbar(frame))
        DockPaneLeftOf(frame, extra, toolBar);
}

// Here the extra toolbar is docked first and the bar is placed left of it, so the extra toolbar
// trails. Without a frame, permission to append or an extra toolbar, the bar is docked plainly.
void CDockToolbarManager_ImmerAmEnde::DockFirstPane(CWnd* frame, CZUVAzuzBaseToolBar* toolBar,
                                                    UINT dockBarId, const RECT* rect) {
    if (toolBar == nullptr)
        return;
    const int has = HabeZusatztoolbarFuerDieseToolbar(toolBar);
    const int append = DoAppendZusatztoolbar(toolBar);
    CZUVAzuzBaseToolBar* extra = nullptr;
    if (has) {
        EntferneDefaultToolbarEintraege(toolBar);
        extra = GetOrCreateToolbar(frame);
    }
    if (frame != nullptr && append && extra != nullptr) {
        DockPaneHelper(frame, extra, dockBarId, rect);
        DockPaneLeftOf(frame, toolBar, extra);
        return;
    }
    CDockToolbarManager::DockFirstPane(frame, toolBar, dockBarId, rect);
}

// The main bar goes through the policy's first-pane placement and the others through the plain
// one. Each is enabled for docking on any side first; null entries are skipped.
void DockToolbars(CWnd* frame, CZUVAzuzBaseToolBar* mainToolBar,
                  CArray<CZUVAzuzBaseToolBar*, CZUVAzuzBaseToolBar*>& otherToolBars) {
    CDockToolbarManager& manager = GetDockToolbarManager();
    if (mainToolBar != nullptr) {
        mainToolBar->EnableDocking(CBRS_ALIGN_ANY);
        manager.DockFirstPane(frame, mainToolBar, 0, nullptr);
    }
    for (INT_PTR i = 0; i < otherToolBars.GetSize(); ++i) {
        if (otherToolBars[i] == nullptr)
            continue;
        otherToolBars[i]->EnableDocking(CBRS_ALIGN_ANY);
        manager.DockZusatzPane(frame, otherToolBars[i], 0, nullptr);
    }
}

void DockPaneHelper(CWnd* frame, CZUVAzuzBaseToolBar* toolBar, UINT dockBarId, const RECT* rect) {
    if (toolBar == nullptr)
        return;
    if (CDockingManager* docking = DockingOf(frame))
        docking->DockPane(toolBar, dockBarId, rect);
}

// Only a docked bar has a row. A floating or undocked bar is left as it is.
void ArrangeDockingPanesRow(CMFCToolBar& toolBar) {
    if (CDockingPanesRow* row = toolBar.GetPaneRow())
        row->ArrangePanes(0, 0);
}

// A pane without a window is only deleted. One with a window is undocked if docked, then
// destroyed, then deleted.
void UndockAndFree_H(CPane* pane) {
    if (pane == nullptr)
        return;
    if (pane->m_hWnd != nullptr) {
        if (pane->IsDocked())
            pane->UndockPane(FALSE);
        pane->DestroyWindow();
    }
    delete pane;
}

void UndockAndFree(CArray<CZUVAzuzBaseToolBar*, CZUVAzuzBaseToolBar*>& toolBars) {
    for (INT_PTR i = 0; i < toolBars.GetSize(); ++i)
        UndockAndFree_H(toolBars[i]);
    // Emptied afterwards so the array keeps no pointers to deleted bars.
    toolBars.RemoveAll();
}
