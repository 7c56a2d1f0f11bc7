// CZUVAzuzBaseToolBarManager.cpp: the registry of the programs' toolbars and menu bars.
#include <krd/menus/CZUVAzuzBaseToolBarManager.h>

#include <krd/menus/CDockToolbarManager.h>

#include <algorithm>

namespace {

// Null pointers and pointers already in the list are skipped.
template <class T> void AddOnce(std::vector<T*>& list, T* item) {
    if (item != nullptr && std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

} // namespace

// A function-local static: built on the first call and kept until the program ends.
CZUVAzuzBaseToolBarManager& CZUVAzuzBaseToolBarManager::GetManager() {
    static CZUVAzuzBaseToolBarManager manager;
    return manager;
}

void CZUVAzuzBaseToolBarManager::AddZUVAzuzBaseToolBar(CZUVAzuzBaseToolBar* toolBar) {
    AddOnce(m_toolBars, toolBar);
}

void CZUVAzuzBaseToolBarManager::RemoveZUVAzuzBaseToolBar(CZUVAzuzBaseToolBar* toolBar) {
    // std::erase removes every copy of the pointer; a pointer that is not listed changes nothing.
    std::erase(m_toolBars, toolBar);
}

void CZUVAzuzBaseToolBarManager::AddZUVAzuzBaseMDIFrameWndMenuBar(
    CZUVAzuzBaseMDIFrameWndMenuBar* menuBar) {
    AddOnce(m_menuBars, menuBar);
}

void CZUVAzuzBaseToolBarManager::RemoveZUVAzuzBaseMDIFrameWndMenuBar(
    CZUVAzuzBaseMDIFrameWndMenuBar* menuBar) {
    std::erase(m_menuBars, menuBar);
}

BOOL CZUVAzuzBaseToolBarManager::IsRegistered(const CZUVAzuzBaseToolBar* toolBar) const {
    return std::find(m_toolBars.begin(), m_toolBars.end(), toolBar) != m_toolBars.end();
}

// Only a CFrameWnd gets candidates; any other window, or null, gives an empty list.
std::vector<CZUVAzuzBaseToolBar*> CZUVAzuzBaseToolBarManager::CandidatesOf(CWnd* window) const {
    std::vector<CZUVAzuzBaseToolBar*> candidates;
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, window);
    if (frame == nullptr)
        return candidates;
    // A frame's own toolbars: those it docks or that send it their commands.
    for (CZUVAzuzBaseToolBar* toolBar : m_toolBars)
        if (toolBar->m_hWnd != nullptr &&
            (toolBar->GetDockSiteFrameWnd() == frame || toolBar->GetOwner() == frame))
            candidates.push_back(toolBar);
    // The extra toolbar the docking manager made for the frame comes last, so it is searched
    // first.
    if (CZUVAzuzBaseToolBar* extra =
            GetDockToolbarManager_DefaultToolbarInfoArray().GetToolbar(frame)) {
        // Erasing before appending keeps the extra bar from appearing twice when it also matched
        // above.
        std::erase(candidates, extra);
        candidates.push_back(extra);
    }
    return candidates;
}

// Candidates are searched from the end, so the frame's extra bar comes first; the extra bar is
// used only if it is registered, and the outputs are left untouched when FALSE comes back.
BOOL CZUVAzuzBaseToolBarManager::GetImagesForMenuID(UINT id, CMFCToolBarImages*& images,
                                                    int& imageIndex, CWnd* window) const {
    const std::vector<CZUVAzuzBaseToolBar*> candidates = CandidatesOf(window);
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        CZUVAzuzBaseToolBar* toolBar = *it;
        if (!IsRegistered(toolBar) || toolBar->CommandToIndex(id) < 0)
            continue;
        imageIndex = GetImageIndex(toolBar, id);
        images = toolBar->GetImages();
        return TRUE;
    }
    return FALSE;
}

// -1 when the bar is null or no button comes back for the id's index; user buttons report their
// user image.
int GetImageIndex(CMFCToolBar* toolBar, UINT id) {
    if (toolBar == nullptr)
        return -1;
    const CMFCToolBarButton* button = toolBar->GetButton(toolBar->CommandToIndex(id));
    if (button == nullptr)
        return -1;
    return button->m_bUserButton ? button->GetUserImage() : button->GetImage();
}
