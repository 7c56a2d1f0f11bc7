// CWnd.cpp: the window object's members over the station's window functions: the tree, texts,
// geometry, painting, timers, focus, menus and dialog data.
#include <krd/platform/afx/CWnd.h>
#include <krd/platform/afx/ResourceChain.h>

#include <krd/platform/afx/CDataExchange.h>
#include <krd/platform/afx/CFrameWnd.h>
#include <krd/platform/afx/CMenu.h>
#include <krd/platform/base/Exceptions.h>
#include <krd/platform/ui/MessageBox.h>

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

CWnd::CWnd() = default;

CWnd::CWnd(HWND hwnd) : m_hWnd(hwnd) {}

CWnd::~CWnd() {
    // An object that still has its window when it ends takes the window with it, as the
    // framework does; a temporary object only refers to its window and lets go of it.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
    // Checked again after DestroyWindow. On that path OnNcDestroy normally detaches the window
    // first, so the handle is detached here only if it is still bound to this ending object.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
        Detach();
}

CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}

// Returns the previous parent or owner. A child given a null parent goes down the owner path
// below.
CWnd* CWnd::SetParent(CWnd* newParent) {
    // A child moves to its new parent; for a popup the parent is its owner.
    if ((GetStyle() & WS_CHILD) != 0 && newParent != nullptr)
        return FromHandle(::SetParent(m_hWnd, newParent->m_hWnd));
    // Read before the change. For a popup, GetParent reports the owner, which GWLP_HWNDPARENT then
    // replaces.
    const HWND old = ::GetParent(m_hWnd);
    ::SetWindowLongPtrA(
        m_hWnd, GWLP_HWNDPARENT,
        reinterpret_cast<LONG_PTR>(newParent != nullptr ? newParent->m_hWnd : nullptr));
    return FromHandle(old);
}

CWnd* CWnd::GetOwner() const {
    // An owner stored in the object wins while its window still exists. Next comes the system
    // owner, then the parent.
    if (m_hWndOwner != nullptr && ::IsWindow(m_hWndOwner))
        return FromHandle(m_hWndOwner);
    const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    return owner != nullptr ? FromHandle(owner) : GetParent();
}

void CWnd::SetOwner(CWnd* owner) {
    // A child keeps its owner in the object: its parent stays the window it lies in.
    m_hWndOwner = owner != nullptr ? owner->m_hWnd : nullptr;
    if ((GetStyle() & WS_CHILD) == 0)
        ::SetWindowLongPtrA(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(m_hWndOwner));
}

CWnd* CWnd::GetTopLevelParent() const {
    return m_hWnd != nullptr ? FromHandle(::GetAncestor(m_hWnd, GA_ROOT)) : nullptr;
}

CWnd* CWnd::GetTopLevelOwner() const {
    return m_hWnd != nullptr ? FromHandle(::GetAncestor(m_hWnd, GA_ROOTOWNER)) : nullptr;
}

// The search starts at the parent, so the window itself never counts, even if it is a frame. The
// nearest frame up the tree is returned, or null.
CFrameWnd* CWnd::GetParentFrame() const {
    for (CWnd* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
        if (parent->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(parent);
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
    // The search starts at the window itself if it is a frame and climbs to the outermost frame.
    // The result is null when no frame exists.
    CFrameWnd* frame = IsKindOf(RUNTIME_CLASS(CFrameWnd))
                           ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this))
                           : GetParentFrame();
    while (frame != nullptr) {
        CFrameWnd* next = frame->GetParentFrame();
        if (next == nullptr)
            break;
        frame = next;
    }
    return frame;
}

CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::GetDlgItem(m_hWnd, id));
}

void CWnd::GetDlgItem(int id, HWND* hwnd) const {
    *hwnd = ::GetDlgItem(m_hWnd, id);
}

int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int id) {
    // Returns the previous ID.
    return static_cast<int>(::SetWindowLongPtrA(m_hWnd, GWLP_ID, id));
}

CWnd* CWnd::GetWindow(UINT relation) const {
    return FromHandle(::GetWindow(m_hWnd, relation));
}

// Depth-first over the children in z-order. With onlyPerm, a matching child that has no permanent
// object is passed over, but its own children are still searched.
CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPerm) const {
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(child) == id) {
            CWnd* found = onlyPerm ? FromHandlePermanent(child) : FromHandle(child);
            if (found != nullptr)
                return found;
        }
        // The temporary wrapper serves only to recurse; its destructor destroys nothing because
        // the wrapper is not the permanent object for that handle.
        if (CWnd* deeper = CWnd(child).GetDescendantWindow(id, onlyPerm))
            return deeper;
    }
    return nullptr;
}

BOOL CWnd::IsChild(const CWnd* wnd) const {
    return wnd != nullptr && ::IsChild(m_hWnd, wnd->m_hWnd);
}

BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL enable) {
    return ::EnableWindow(m_hWnd, enable);
}

BOOL CWnd::ShowWindow(int command) {
    return ::ShowWindow(m_hWnd, command);
}

BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsZoomed() const {
    return ::IsZoomed(m_hWnd);
}

DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
}

namespace {

// Style 0x3 with remove 0x1 and add 0x4 becomes 0x6. When no bit changes, nothing is written and
// the result is FALSE. Nonzero flags call SetWindowPos without moving, sizing, reordering or
// activating the window, so a change such as SWP_FRAMECHANGED takes effect.
BOOL ModifyLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags) {
    const auto style = static_cast<DWORD>(::GetWindowLongA(hwnd, index));
    const DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    ::SetWindowLongA(hwnd, index, static_cast<LONG>(changed));
    if (flags != 0)
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

} // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
    return ModifyLong(m_hWnd, GWL_STYLE, remove, add, flags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
    return ModifyLong(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

void CWnd::SetWindowText(LPCSTR text) {
    ::SetWindowTextA(m_hWnd, text);
}

int CWnd::GetWindowText(LPSTR text, int maxCount) const {
    return ::GetWindowTextA(m_hWnd, text, maxCount);
}

void CWnd::GetWindowText(CString& text) const {
    const int length = ::GetWindowTextLengthA(m_hWnd);
    ::GetWindowTextA(m_hWnd, text.GetBuffer(length), length + 1);
    text.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLengthA(m_hWnd);
}

void CWnd::SetDlgItemText(int id, LPCSTR text) {
    if (const HWND item = ::GetDlgItem(m_hWnd, id))
        ::SetWindowTextA(item, text);
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    // Emptied first, so a missing item gives an empty text and 0.
    text.Empty();
    const HWND item = ::GetDlgItem(m_hWnd, id);
    if (item == nullptr)
        return 0;
    CWnd(item).GetWindowText(text);
    return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
    CString text;
    if (isSigned)
        text.Format("%d", static_cast<int>(value));
    else
        text.Format("%u", value);
    SetDlgItemText(id, text);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
    CString text;
    GetDlgItemText(id, text);
    // Surrounding blanks are trimmed before parsing. "  42 " gives 42 and TRUE. "4x" and "" give 0
    // and FALSE. "-5" fails when isSigned is FALSE; when it is TRUE it returns 4294967291, which
    // is -5 as UINT.
    text.Trim();
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    const bool whole =
        !text.IsEmpty() && end != nullptr && *end == '\0' &&
        (isSigned ? value >= INT32_MIN && value <= INT32_MAX : value >= 0 && value <= UINT32_MAX);
    if (translated != nullptr)
        *translated = whole ? TRUE : FALSE;
    return whole ? static_cast<UINT>(value) : 0;
}

void CWnd::CheckDlgButton(int id, UINT check) {
    if (const HWND item = ::GetDlgItem(m_hWnd, id))
        ::SendMessageA(item, BM_SETCHECK, check, 0);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
    const HWND item = ::GetDlgItem(m_hWnd, id);
    // A missing control reads as 0, which means unchecked.
    return item != nullptr ? static_cast<UINT>(::SendMessageA(item, BM_GETCHECK, 0, 0)) : 0;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    // Corners become a size: {10, 20, 110, 70} moves the window to 10, 20 with a size of 100 × 50.
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, insertAfter != nullptr ? insertAfter->m_hWnd : nullptr, x, y, cx,
                          cy, flags);
}

void CWnd::GetWindowRect(LPRECT rect) const {
    ::GetWindowRect(m_hWnd, rect);
}

void CWnd::GetClientRect(LPRECT rect) const {
    ::GetClientRect(m_hWnd, rect);
}

void CWnd::ClientToScreen(LPPOINT point) const {
    ::ClientToScreen(m_hWnd, point);
}

void CWnd::ClientToScreen(LPRECT rect) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::ScreenToClient(LPPOINT point) const {
    ::ScreenToClient(m_hWnd, point);
}

void CWnd::ScreenToClient(LPRECT rect) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

// The window is centred on alternateOwner if given, otherwise on its parent (for a child) or its
// owner. It falls back to the primary screen when there is no such window or that window is hidden
// or minimised. A 200 × 100 window over {0, 0, 800, 600} lands at 300, 250.
void CWnd::CenterWindow(CWnd* alternateOwner) {
    HWND center = alternateOwner != nullptr ? alternateOwner->m_hWnd : nullptr;
    if (center == nullptr)
        center = (GetStyle() & WS_CHILD) != 0 ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    RECT area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    RECT around = area;
    if (center != nullptr && ::IsWindowVisible(center) && !::IsIconic(center))
        ::GetWindowRect(center, &around);
    RECT self{};
    GetWindowRect(&self);
    const int width = self.right - self.left;
    const int height = self.bottom - self.top;
    int left = (around.left + around.right) / 2 - width / 2;
    int top = (around.top + around.bottom) / 2 - height / 2;
    // Kept on the screen, top-left first when the window is larger than the screen.
    left = std::max<int>(area.left, std::min<int>(left, area.right - width));
    // A window larger than the screen makes the upper bound negative, and the outer max then pins
    // it to 0.
    top = std::max<int>(area.top, std::min<int>(top, area.bottom - height));
    // A child is positioned in its parent's client coordinates, so the screen point is converted
    // first.
    if ((GetStyle() & WS_CHILD) != 0) {
        POINT origin{left, top};
        ::ScreenToClient(::GetParent(m_hWnd), &origin);
        left = origin.x;
        top = origin.y;
    }
    SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::Invalidate(BOOL erase) {
    ::InvalidateRect(m_hWnd, nullptr, erase);
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
    ::InvalidateRect(m_hWnd, rect, erase);
}

void CWnd::ValidateRect(LPCRECT rect) {
    ::ValidateRect(m_hWnd, rect);
}

void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}

BOOL CWnd::RedrawWindow(LPCRECT updateRect, HRGN region, UINT flags) {
    return ::RedrawWindow(m_hWnd, updateRect, region, flags);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC timerFunc) {
    return ::SetTimer(m_hWnd, id, elapse, timerFunc);
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    return ::KillTimer(m_hWnd, id);
}

CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetActiveWindow() {
    return FromHandle(::SetActiveWindow(m_hWnd));
}

CWnd* CWnd::GetActiveWindow() {
    return FromHandle(::GetActiveWindow());
}

BOOL CWnd::SetForegroundWindow() {
    return ::SetForegroundWindow(m_hWnd);
}

CWnd* CWnd::GetForegroundWindow() {
    return FromHandle(::GetForegroundWindow());
}

CWnd* CWnd::GetDesktopWindow() {
    return FromHandle(::GetDesktopWindow());
}

CMenu* CWnd::GetMenu() const {
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* menu) {
    return ::SetMenu(m_hWnd, menu != nullptr ? menu->m_hMenu : nullptr);
}

void CWnd::DrawMenuBar() {
    ::DrawMenuBar(m_hWnd);
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    // Without a caption, the application name is used.
    if (caption == nullptr)
        caption = AfxGetAppName();
    return ::MessageBoxA(m_hWnd, text, caption, type);
}

void CWnd::DoDataExchange(CDataExchange*) {}

// The result is FALSE only when DoDataExchange throws a CUserException; any other exception
// propagates. The base DoDataExchange does nothing, so the base result is TRUE.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (CUserException* e) {
        // The exchange has already told the user what is wrong and put the focus there.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler) {
    // A single CCmdUI is reused for every direct child, with only m_nID and m_pOther reset each
    // time. Grandchildren are not visited.
    CCmdUI state;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        state.m_nID = static_cast<UINT>(::GetDlgCtrlID(child));
        state.m_pOther = FromHandle(child);
        state.DoUpdate(target, disableIfNoHandler);
    }
}
