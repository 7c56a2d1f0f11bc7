// CZUVAzuzBaseToolBar_DirektRouting.h: a toolbar whose commands and states go straight to one
// window.
#pragma once

#include <krd/menus/CZUVAzuzBaseToolBar.h>

/// Sends each button's command synchronously to the target window and asks it for the buttons'
/// states, whatever frame it docks in.
class KRD_API CZUVAzuzBaseToolBar_DirektRouting : public CZUVAzuzBaseToolBar {
public:
    explicit CZUVAzuzBaseToolBar_DirektRouting(CWnd* target) : m_pTarget(target) {}

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    BOOL OnSendCommand(const CMFCToolBarButton* button) override;
    CWnd* GetTarget() const { return m_pTarget; }

private:
    CWnd* m_pTarget;
};
