// CDockToolbarManager_DefaultToolbarInfo.cpp: the extra toolbars, one per frame, and their list.
#include <krd/menus/CDockToolbarManager.h>

#include <krd/menus/CZUVAzuzBaseToolBarManager.h>
#include <krd/platform/afx/AfxWindowMessages.h>

IMPLEMENT_DYNCREATE(CDockToolbarManager_ZusatzToolBar, CZUVAzuzBaseToolBar)

BEGIN_MESSAGE_MAP(CDockToolbarManager_ZusatzToolBar, CZUVAzuzBaseToolBar)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

LRESULT CDockToolbarManager_ZusatzToolBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
    return CZUVAzuzBaseToolBar::OnIdleUpdateCmdUI(wParam, lParam);
}

namespace {
// The style of an extra toolbar: visible at the top with gripper, tooltips and flyby texts.
constexpr DWORD kExtraToolbarStyle = 0x50402834;
} // namespace

CDockToolbarManager_DefaultToolbarInfo::~CDockToolbarManager_DefaultToolbarInfo() {
    CZUVAzuzBaseToolBar* toolBar = m_pToolBar;
    m_pToolBar = nullptr;
    delete toolBar;
}

CDockToolbarManager_DefaultToolbarInfoArray::~CDockToolbarManager_DefaultToolbarInfoArray() {
    // One entry at a time off the list before it goes: a toolbar's destructor looks at the list.
    while (GetSize() > 0)
        SaveRemoveAndDelete(static_cast<int>(GetSize() - 1));
}

CDockToolbarManager_DefaultToolbarInfoArray& GetDockToolbarManager_DefaultToolbarInfoArray() {
    // What the extra toolbars use when they go must outlive the list: made before it, so it
    // is destroyed after it.
    GetDockToolbarManager();
    CZUVAzuzBaseToolBarManager::GetManager();
    static CDockToolbarManager_DefaultToolbarInfoArray list;
    return list;
}

CZUVAzuzBaseToolBar* CDockToolbarManager_DefaultToolbarInfoArray::GetToolbar(CWnd* frame) const {
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetAt(i)->m_pFrame == frame)
            return GetAt(i)->m_pToolBar;
    return nullptr;
}

CZUVAzuzBaseToolBar* CDockToolbarManager_DefaultToolbarInfoArray::GetOrCreateToolbar(
    CWnd* frame, UINT id, HINSTANCE module, CWnd* commandOwner) {
    Aufraeumen();
    CZUVAzuzBaseToolBar* existing = GetToolbar(frame);
    if (id == 0 || existing != nullptr)
        return existing;
    auto* toolBar = new CDockToolbarManager_ZusatzToolBar;
    toolBar->m_hResourceModule = module;
    // A toolbar whose resource cannot be loaded has lost its window again: no extra toolbar.
    if (!toolBar->CreateAndLoad(id, frame, kExtraToolbarStyle) || toolBar->m_hWnd == nullptr) {
        delete toolBar;
        return nullptr;
    }
    if (commandOwner != nullptr && commandOwner != frame)
        toolBar->SetOwner(commandOwner);
    toolBar->EnableDocking(CBRS_ALIGN_ANY);
    Add(new CDockToolbarManager_DefaultToolbarInfo(toolBar, frame));
    return toolBar;
}

void CDockToolbarManager_DefaultToolbarInfoArray::SaveRemoveAndDelete(int index) {
    if (index < 0 || index >= GetSize())
        return;
    CDockToolbarManager_DefaultToolbarInfo* info = GetAt(index);
    RemoveAt(index);
    delete info;
}

void CDockToolbarManager_DefaultToolbarInfoArray::SaveRemoveAndUndock(int index) {
    if (index < 0 || index >= GetSize())
        return;
    CDockToolbarManager_DefaultToolbarInfo* info = GetAt(index);
    RemoveAt(index);
    UndockAndFree_H(info->m_pToolBar);
    info->m_pToolBar = nullptr;
    delete info;
}

void CDockToolbarManager_DefaultToolbarInfoArray::BevoreDelete(CZUVAzuzBaseToolBar* toolBar) {
    for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
        if (GetAt(i)->m_pToolBar != toolBar)
            continue;
        // The toolbar is being deleted already: the entry must not delete it a second time.
        GetAt(i)->m_pToolBar = nullptr;
        SaveRemoveAndDelete(static_cast<int>(i));
    }
    Aufraeumen();
}

void CDockToolbarManager_DefaultToolbarInfoArray::BevoreDelete(CWnd* frame) {
    for (INT_PTR i = GetSize() - 1; i >= 0; --i)
        if (i < GetSize() && GetAt(i)->m_pFrame == frame)
            SaveRemoveAndDelete(static_cast<int>(i));
    Aufraeumen();
}

void CDockToolbarManager_DefaultToolbarInfoArray::UndockAndFreeToolbar(CWnd* frame) {
    for (INT_PTR i = GetSize() - 1; i >= 0; --i)
        if (i < GetSize() && GetAt(i)->m_pFrame == frame)
            SaveRemoveAndUndock(static_cast<int>(i));
    Aufraeumen();
}
