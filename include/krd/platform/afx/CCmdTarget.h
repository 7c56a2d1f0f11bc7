// CCmdTarget.h: the root of the framework's classes that take commands: message maps, command
// routing (OnCmdMsg) and the command-UI objects through which menus, toolbars and status panes
// learn the state of their commands.
#pragma once

#include <krd/platform/afx/AfxMsgMap.h>
#include <krd/platform/base/CObject.h>
#include <krd/platform/base/CString.h>

class CMenu;
class CWnd;

/// What a WM_NOTIFY carries through OnCmdMsg (its pExtra).
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

/// The header every WM_NOTIFY notification starts with.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
typedef NMHDR* LPNMHDR;

/// Takes commands: looks them up in its message map. Derived classes route further (a frame
/// to its view, a view to its document, everything at last to the application).
class KRD_API CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override;

    /// Handles the command routing request: nCode is CN_COMMAND (pExtra null),
    /// CN_UPDATE_COMMAND_UI (pExtra the CCmdUI*), a control's notification code, or
    /// MAKELONG(code, WM_NOTIFY) (pExtra an AFX_NOTIFY*). With pHandlerInfo the handler is only
    /// looked for and reported there. Returns TRUE when this target handled the request.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    /// The application's wait cursor (nesting).
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    friend class CWnd;
};

/// One command whose state a user-interface element (menu item, toolbar button, status pane)
/// asks for: handlers of ON_UPDATE_COMMAND_UI set it; the element shows the result.
class KRD_API CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    /// For a menu item: the menu and, for an item that opens a popup, that popup.
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    /// For a window element (toolbar, status bar, dialog control): the window.
    CWnd* m_pOther = nullptr;
    CMenu* m_pParentMenu = nullptr;
    BOOL m_bEnableChanged = FALSE;
    /// Set by a handler that wants the request to go on to the next target.
    BOOL m_bContinueRouting = FALSE;
    UINT m_nIndexMax = 0;

    virtual void Enable(BOOL on = TRUE);
    /// 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCSTR text);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    /// Routes the request to the target (OnCmdMsg with CN_UPDATE_COMMAND_UI). When nobody
    /// handles it and disableIfNoHandler is set, the element is disabled unless the command has
    /// a handler at all. Returns TRUE when a handler set the state.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

/// Updates the command states of a popup menu's items through the target's routing (CCmdUI,
/// as when the menu opens): a command without handler is disabled when disableIfNoHandler is
/// set (system commands from 0xF000 never are); an item that opens a sub-menu follows the first
/// command of it; with subMenusToo the sub-menus are updated the same way. Handlers may change
/// the menu while it is updated (the recent-file list inserts items).
KRD_API void AfxUpdateMenuCommands(CMenu* popup, CCmdTarget* target, BOOL disableIfNoHandler,
                                   BOOL subMenusToo);
