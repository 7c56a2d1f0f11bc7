// CFrameWnd.cpp: the frame window: resources of one id, command routing, command-UI updates of
// its menu, its layout and its end.
#include <krd/platform/afx/CFrameWnd.h>

#include <krd/platform/afx/AfxWindowMessages.h>
#include <krd/platform/afx/CMenu.h>
#include <krd/platform/afx/CWinApp.h>
#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/system/Resources.h>
#include <krd/platform/ui/Accelerators.h>
#include <krd/platform/ui/Menus.h>

#include "FloatingPanes.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

constinit const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

// Only the accelerator table is released here; the menu handles kept by the frame are not
// destroyed by the destructor.
CFrameWnd::~CFrameWnd() {
    if (m_hAccelTable != nullptr)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

// On a menu that cannot be loaded, PostNcDestroy runs, which deletes the frame, so the caller must
// not use the object after that FALSE. On a failed window creation, only the menu is released and
// the object stays alive.
BOOL CFrameWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                       CWnd* parent, LPCSTR menuName, DWORD exStyle, CCreateContext* context) {
    HMENU menu = nullptr;
    if (menuName != nullptr) {
        menu = ::LoadMenuA(AfxFindResourceHandle(menuName, RT_MENU), menuName);
        if (menu == nullptr) {
            PostNcDestroy();
            return FALSE;
        }
    }
    m_strTitle = windowName;
    // Both width and height depend on rect.left alone. rectDefault (CW_USEDEFAULT, CW_USEDEFAULT,
    // 0, 0) yields CW_USEDEFAULT for both, so the system picks the size. A rect (10, 20, 310, 220)
    // gives 300 by 200.
    const int width = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
    const int height = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
    // Without a class name, the frame uses the shared frame-or-view class.
    if (!CreateEx(exStyle, className != nullptr ? className : AFX_WNDFRAMEORVIEW, windowName, style,
                  rect.left, rect.top, width, height, parent != nullptr ? parent->m_hWnd : nullptr,
                  menu, context)) {
        if (menu != nullptr)
            ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

// One resource id names the title string, the menu and the accelerator table, all looked up
// through the resource chain.
BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
    LPCSTR resource = MAKEINTRESOURCEA(resourceId);
    CString title;
    char text[512] = "";
    // Only the text before the first newline becomes the title: a string "Editor\nDoc" gives
    // "Editor". If the string does not load, the title stays empty.
    if (AfxLoadString(resourceId, text, sizeof text) > 0) {
        title = text;
        const int newline = title.Find('\n');
        if (newline >= 0)
            title = title.Left(newline);
    }
    m_strTitle = title;
    const HINSTANCE menuModule = AfxFindResourceHandle(resource, RT_MENU);
    // The frame looks the menu up before loading it, so a missing menu resource gives a frame
    // without a menu instead of a failure.
    HMENU menu = ::FindResourceA(menuModule, resource, RT_MENU) != nullptr
                     ? ::LoadMenuA(menuModule, resource)
                     : nullptr;
    // All four coordinates take rectDefault.left, so position and size are both left to the
    // system.
    const int x = rectDefault.left;
    if (!CreateEx(0, AFX_WNDFRAMEORVIEW, title, style, x, x, x, x,
                  parent != nullptr ? parent->m_hWnd : nullptr, menu, context)) {
        // Only a handle that still names a menu is destroyed after the failed creation.
        if (menu != nullptr && !::IsMenu(menu))
            menu = nullptr;
        if (menu != nullptr)
            ::DestroyMenu(menu);
        return FALSE;
    }
    // This handle is what CMFCMenuBar::CreateFromMenu prefers over the window's current menu.
    m_hMenuDefault = menu;
    // A missing accelerator table does not fail the frame; the result is ignored.
    LoadAccelTable(resource);
    // Without a creation context, the initial update is sent to the descendants here.
    if (context == nullptr)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

// The first table loaded stays: a second call returns FALSE and leaves it in place. A missing
// resource also gives FALSE without touching the member.
BOOL CFrameWnd::LoadAccelTable(LPCSTR resourceName) {
    if (m_hAccelTable != nullptr)
        return FALSE;
    const HINSTANCE module = AfxFindResourceHandle(resourceName, RT_ACCELERATOR);
    if (::FindResourceA(module, resourceName, RT_ACCELERATOR) == nullptr)
        return FALSE;
    m_hAccelTable = ::LoadAcceleratorsA(module, resourceName);
    return m_hAccelTable != nullptr;
}

// Routing first tries the window's own message maps through CWnd, then the application object.
// With no application object, an unhandled command gives FALSE.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The application last (the main frame's own thread object).
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Only keyboard messages are offered to the accelerator table. A message it translates is consumed
// and not passed on.
BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hAccelTable != nullptr &&
        ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, msg))
        return TRUE;
    return CWnd::PreTranslateMessage(msg);
}

// Only a pane with the first-pane id whose direct parent is this frame is sized, and it fills the
// whole client area. A deeper descendant with that id is left alone. The argument is ignored.
void CFrameWnd::RecalcLayout(BOOL) {
    CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    if (pane == nullptr || pane->GetParent() != this)
        return;
    CRect client;
    GetClientRect(&client);
    pane->MoveWindow(&client);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL) {
    SetWindowText(m_strTitle);
}

// The message is emptied first, so an id without a string yields an empty message. As in
// LoadFrame, only the text before the first newline is kept.
void CFrameWnd::GetMessageString(UINT id, CString& message) const {
    char text[512] = "";
    message.Empty();
    if (AfxLoadString(id, text, sizeof text) > 0) {
        message = text;
        const int newline = message.Find('\n');
        if (newline >= 0)
            message = message.Left(newline);
    }
}

// The frame owns itself and is deleted once its window is gone, so it must be allocated with new.
void CFrameWnd::PostNcDestroy() {
    delete this;
}

// For the main frame, a FALSE from SaveAllModified cancels the close and leaves every window in
// place. Other frames are destroyed at once.
void CFrameWnd::OnClose() {
    // The main frame ends the program: only when every document may go.
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this) {
        if (!app->SaveAllModified())
            return;
        app->HideApplication();
        app->CloseAllDocuments(FALSE);
    }
    DestroyWindow();
}

// Clearing the handle keeps CreateFromMenu from reading a menu that no longer exists.
void CFrameWnd::OnDestroy() {
    // The menu bar that LoadFrame gave the window goes with it.
    m_hMenuDefault = nullptr;
    CWnd::OnDestroy();
}

// A minimized frame keeps its pane where it is instead of fitting it to a minimized client area.
void CFrameWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

// The floating panes get the same wParam and lParam that the frame received.
LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
    // The bars of the frame update themselves through their own WM_IDLEUPDATECMDUI; the frame
    // keeps its title.
    if ((GetStyle() & FWS_ADDTOTITLE) != 0)
        OnUpdateFrameTitle(TRUE);
    krd::afx::SendToFloatingPanes(this, WM_IDLEUPDATECMDUI, wParam, lParam);
    return 0;
}

// wParam carries the popup handle, and lParam carries the item index in its low word and the
// system-menu flag in its high word.
LRESULT CFrameWnd::OnInitMenuPopup(WPARAM wParam, LPARAM lParam) {
    CMenu* popup = CMenu::FromHandle(reinterpret_cast<HMENU>(wParam));
    if (popup != nullptr)
        UpdateMenuCommands(popup, LOWORD(lParam), HIWORD(lParam));
    return 0;
}

// The system menu is left as the system built it. The index is not used.
void CFrameWnd::UpdateMenuCommands(CMenu* popup, UINT, BOOL sysMenu) {
    if (!sysMenu)
        AfxUpdateMenuCommands(popup, this, m_bAutoMenuEnable, FALSE);
}
