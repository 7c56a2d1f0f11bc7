// CWnd.h: the framework's window object over a window of the station: creation, the handle map,
// the window procedure with its message map, and the window functions as members.
#pragma once

#include <krd/platform/afx/CCmdTarget.h>
#include <krd/platform/base/AfxCoordinates.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/Window.h>

class CDC;
class CDataExchange;
class CFrameWnd;
class CMenu;
class CScrollBar;

// Framework messages.
#define WM_SIZEPARENT 0x0361
#define WM_SETMESSAGESTRING 0x0362
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_INITIALUPDATE 0x0364
#define WM_COMMANDHELP 0x0365
#define WM_HELPHITTEST 0x0366
#define WM_EXITHELPMODE 0x0367
#define WM_RECALCPARENT 0x0368
#define WM_SIZECHILD 0x0369
#define WM_QUERYAFXWNDPROC 0x0360
#define WM_FLOATSTATUS 0x036D
#define WM_ACTIVATETOPLEVEL 0x036E

// The framework's window class names (registered by AfxRegisterWndClass and the framework).
#define AFX_WND "AfxWnd"
#define AFX_WNDFRAMEORVIEW "AfxFrameOrView"
#define AFX_WNDMDIFRAME "AfxMDIFrame"

// CWnd::m_nFlags.
#define WF_TOOLTIPS 0x0001
#define WF_TEMPHIDE 0x0002
#define WF_STAYDISABLED 0x0004
#define WF_MODALLOOP 0x0008
#define WF_CONTINUEMODAL 0x0010
#define WF_OLECTLCONTAINER 0x0100
#define WF_TRACKINGTOOLTIPS 0x0400
#define WF_STAYACTIVE 0x0020
#define WF_NOPOPMSG 0x0040
#define WF_MODALDISABLE 0x0080

// CWnd::RunModalLoop flags and CenterWindow.
#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004

/// A window of the station as a framework object. An object created by Create/CreateEx (or
/// attached or subclassed) is the window's permanent object until the window is destroyed;
/// FromHandle gives a temporary object for other windows, deleted by the framework at idle.
class KRD_API CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    explicit CWnd(HWND hwnd);
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    /// The owner set by SetOwner: the window that gets a child's commands and notifications
    /// (a bar's frame) instead of its parent.
    HWND m_hWndOwner = nullptr;
    /// WF_ flags of the framework (modal loop, ...).
    UINT m_nFlags = 0;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }
    BOOL operator==(const CWnd& other) const { return other.m_hWnd == m_hWnd; }

    // The handle map.
    /// The window's permanent object, or a temporary one that lives until the next idle time of
    /// the calling thread. Null for a null handle.
    static CWnd* FromHandle(HWND hwnd);
    /// The window's permanent object, or null.
    static CWnd* FromHandlePermanent(HWND hwnd);
    /// Deletes the calling thread's temporary objects (the thread's idle processing does).
    static void DeleteTempMap();
    BOOL Attach(HWND hwnd);
    HWND Detach();
    /// Makes the object the window's permanent object and routes its messages through the
    /// object's message map (the window's old procedure becomes the default handling).
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // Creation and destruction.
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, void* context = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                          int y, int width, int height, HWND parent, HMENU idOrMenu,
                          LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();
    /// Called after the window's last message (WM_NCDESTROY); objects that delete themselves
    /// (frames, views) do it here.
    virtual void PostNcDestroy();
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    /// Sends to every child (and with deep every descendant); with onlyPerm only to windows that
    /// have a permanent object.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                  BOOL deep = TRUE, BOOL onlyPerm = FALSE);
    static void SendMessageToDescendants(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         BOOL deep, BOOL onlyPerm);
    /// The default handling of the message being handled now (the window's default procedure).
    LRESULT Default();

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    /// Looks the message up in the message map (commands and notifications through OnCommand and
    /// OnNotify); TRUE when a handler took it, with its reply in *result.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL PreTranslateMessage(MSG* msg);
    /// Gives the message to PreTranslateMessage of the window it is for and of its parents up
    /// to (and including) the top window; TRUE when one of them took it.
    static BOOL WalkPreTranslateTree(HWND top, MSG* msg);
    /// The message of the calling thread that is being handled now.
    static const MSG* GetCurrentMessage();

    // Window tree and properties.
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* newParent);
    CWnd* GetOwner() const;
    void SetOwner(CWnd* owner);
    CWnd* GetTopLevelParent() const;
    CWnd* GetTopLevelOwner() const;
    /// The nearest frame window among the parents (with direct: only the parent).
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;
    CWnd* GetDlgItem(int id) const;
    void GetDlgItem(int id, HWND* hwnd) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    CWnd* GetWindow(UINT relation) const;
    CWnd* GetDescendantWindow(int id, BOOL onlyPerm = FALSE) const;
    BOOL IsChild(const CWnd* wnd) const;
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL ShowWindow(int command);
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

    void SetWindowText(LPCSTR text);
    int GetWindowText(LPSTR text, int maxCount) const;
    void GetWindowText(CString& text) const;
    /// The window's big (caption, task switcher) or small icon: WM_SETICON and WM_GETICON.
    HICON SetIcon(HICON icon, BOOL bigIcon) {
        return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL,
                                                   reinterpret_cast<LPARAM>(icon)));
    }
    HICON GetIcon(BOOL bigIcon) const {
        return reinterpret_cast<HICON>(SendMessage(WM_GETICON, bigIcon ? ICON_BIG : ICON_SMALL));
    }
    int GetWindowTextLength() const;
    void SetDlgItemText(int id, LPCSTR text);
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;

    // Geometry.
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    /// Centres the window on the alternate window, else on its owner (or parent), else on the
    /// screen; kept inside the screen.
    void CenterWindow(CWnd* alternateOwner = nullptr);

    // Painting.
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void ValidateRect(LPCRECT rect);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT updateRect = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);

    // Timers, focus, menus, capture.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC timerFunc);
    BOOL KillTimer(UINT_PTR id);
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();
    BOOL SetForegroundWindow();
    static CWnd* GetForegroundWindow();
    static CWnd* GetDesktopWindow();
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* menu);
    void DrawMenuBar();

    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = 0);

    // Dialog data and modal loops.
    /// Moves data between the controls and the members (DoDataExchange); FALSE when a control's
    /// value failed validation (its control then has the focus).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    /// Runs the modal loop of this window until EndModalLoop; sends WM_KICKIDLE at idle.
    virtual int RunModalLoop(DWORD flags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int result);

    // Command-UI updates of the window's controls (dialogs, bars).
    void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler);

    /// Where the object keeps the procedure its window had before its messages went through
    /// AfxWndProc (the default handling of its messages).
    virtual WNDPROC* GetSuperWndProcAddr();

    // Message handlers with the framework's default behaviour.
    afx_msg int OnCreate(LPCREATESTRUCTA createStruct);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnActivateApp(BOOL active, DWORD threadId);
    afx_msg BOOL OnNcActivate(BOOL active);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnEnable(BOOL enable);
    afx_msg UINT OnPowerBroadcast(UINT powerEvent, LPARAM data);
    afx_msg BOOL OnQueryEndSession();
    afx_msg void OnEndSession(BOOL ending);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnSettingChange(UINT flags, LPCSTR section);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg UINT OnGetDlgCode();

protected:
    /// Moves data between controls and members; the base does nothing.
    virtual void DoDataExchange(CDataExchange* dx);
    /// The window's super procedure: the one it had before SubclassWindow, or the class's.
    WNDPROC m_pfnSuper = nullptr;
    /// The window's reply to the modal loop (EndModalLoop).
    int m_nModalResult = 0;

    DECLARE_MESSAGE_MAP()

    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend class CWinThread;
};

/// The framework's window procedure: finds the window's object and calls its WindowProc; an
/// exception of the framework that a handler throws goes to the application's
/// ProcessWndProcException.
KRD_API LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

/// Registers (once per distinct set) a window class for framework windows and returns its name.
KRD_API LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr,
                                   HBRUSH background = nullptr, HICON icon = nullptr);

/// The window's object while it is being created by Create/CreateEx (its first messages).
namespace krd::afx {
KRD_API void HookWindowCreate(CWnd* wnd);
KRD_API BOOL UnhookWindowCreate();
} // namespace krd::afx
