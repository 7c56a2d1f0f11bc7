// CZUVAzuzBaseToolBar_DirektRouting.cpp: a toolbar whose commands go straight to one window.
#include <krd/menus/CZUVAzuzBaseToolBar_DirektRouting.h>

void CZUVAzuzBaseToolBar_DirektRouting::OnUpdateCmdUI(CFrameWnd*, BOOL disableIfNoHandler) {
    if (m_pTarget == nullptr)
        return;
    // The states come from the target, whatever kind of window it is.
    UpdateButtonStates(m_pTarget, disableIfNoHandler);
}

BOOL CZUVAzuzBaseToolBar_DirektRouting::OnSendCommand(const CMFCToolBarButton* button) {
    if (button == nullptr || m_pTarget == nullptr || m_pTarget->m_hWnd == nullptr)
        return FALSE;
    m_pTarget->SendMessage(WM_COMMAND, button->m_nID, 0);
    return TRUE;
}
