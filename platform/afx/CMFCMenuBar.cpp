// CMFCMenuBar.cpp: the menu bar: the frame's menu as a bar in the look, and its popups.
#include <krd/platform/afx/CMFCMenuBar.h>

#include <krd/platform/afx/AfxWindowMessages.h>
#include <krd/platform/afx/CFrameWnd.h>
#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/GdiObjects.h>
#include <krd/platform/ui/LookRenderer.h>
#include <krd/platform/ui/Menus.h>
#include <krd/platform/ui/PopupMenus.h>

#include <algorithm>
#include <string_view>

IMPLEMENT_DYNCREATE(CMFCMenuBar, CPane)

BEGIN_MESSAGE_MAP(CMFCMenuBar, CPane)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// A stock object: it is not owned and never deleted. Measuring and painting both use it, so the
// item sizes match the drawn text.
HFONT MenuFont() {
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// The caption as shown, "&" marks taken out ("&&" stays one "&").
CString ShownText(const CString& caption) {
    // A trailing lone "&" is kept. "&File" gives "File", and "A&&B" gives "A&B".
    CString shown;
    for (int i = 0; i < caption.GetLength(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.GetLength())
            ++i;
        shown += caption[i];
    }
    return shown;
}

// The view borrows the string's buffer and is valid only while that CString lives unchanged.
std::string_view View(const CString& text) {
    return std::string_view(text.GetString(), static_cast<size_t>(text.GetLength()));
}

} // namespace

CMFCMenuBar::CMFCMenuBar() = default;
CMFCMenuBar::~CMFCMenuBar() = default;

// The default borders are one pixel on each side.
BOOL CMFCMenuBar::Create(CWnd* parent, DWORD style, UINT id) {
    return CreateEx(parent, 0, style, CRect(1, 1, 1, 1), id);
}

// A null parent fails before any window is made. The owner is set to the parent so
// GetCommandTarget finds it, and the menu is taken from that frame.
BOOL CMFCMenuBar::CreateEx(CWnd* parent, DWORD, DWORD style, CRect borders, UINT id) {
    if (parent == nullptr)
        return FALSE;
    m_rectBorders = borders;
    if (!CPane::CreateEx(0, nullptr, "", style, CRect(0, 0, 0, 0), parent, id, AFX_CBRS_FLOAT))
        return FALSE;
    SetOwner(parent);
    CreateFromMenu(nullptr, TRUE);
    return TRUE;
}

// The highlight and open indexes are reset because the rebuilt list may not match the old
// positions. Separators are skipped, so after a separator a bar index differs from the menu
// position. FindMnemonic and OpenItem work with bar indexes.
void CMFCMenuBar::CreateFromMenu(HMENU menu, BOOL defaultMenu, BOOL) {
    if (menu == nullptr) {
        // The frame's own menu: the one it shows, else the one LoadFrame loaded for it.
        auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, GetCommandTarget());
        if (frame != nullptr)
            menu =
                frame->m_hMenuDefault != nullptr ? frame->m_hMenuDefault : ::GetMenu(frame->m_hWnd);
    }
    m_hMenu = menu;
    if (defaultMenu)
        m_hDefaultMenu = menu;
    m_items.clear();
    m_iHighlighted = m_iOpen = -1;
    const int count = menu != nullptr ? ::GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        Item item;
        char text[256] = "";
        ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        item.text = text;
        item.popup = ::GetSubMenu(menu, i);
        // Only command items get an id; items with a popup keep 0 and open the popup instead.
        item.id = item.popup == nullptr ? ::GetMenuItemID(menu, i) : 0;
        const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if ((state & MF_SEPARATOR) != 0 && item.popup == nullptr)
            continue; // a separator has no place in a bar
        item.disabled = (state & (MF_DISABLED | MF_GRAYED)) != 0;
        m_items.push_back(item);
    }
    AdjustLayout();
    // The frame fits its layout to the new bar size only once this window exists.
    if (CFrameWnd* frame = GetDockSiteFrameWnd(); frame != nullptr && m_hWnd != nullptr)
        frame->RecalcLayout();
}

// An index out of range gives an empty text instead of failing.
CString CMFCMenuBar::GetItemText(int index) const {
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)].text : CString();
}

// An index out of range gives an empty rectangle.
void CMFCMenuBar::GetItemRect(int index, LPRECT rect) const {
    *rect = index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)].rect
                                             : CRect(0, 0, 0, 0);
}

// The first item containing the point wins. -1 means none, which also serves as "no highlight" in
// OnMouseMove.
int CMFCMenuBar::HitTest(CPoint point) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_items[static_cast<size_t>(i)].rect.PtInRect(point))
            return i;
    return -1;
}

// The owner set in CreateEx comes first, then the dock-site frame. Without a window there is no
// target, so OpenItem does nothing.
CWnd* CMFCMenuBar::GetCommandTarget() const {
    if (m_hWnd == nullptr)
        return nullptr;
    CWnd* owner = GetOwner();
    return owner != nullptr ? owner : GetDockSiteFrameWnd();
}

// Measures the text without "&" marks in the menu font on a screen device context, then adds 16
// design pixels across and 6 down. At a scale that leaves values unchanged, a 30 by 13 text gives
// 46 by 19.
CSize CMFCMenuBar::ItemSize(const Item& item) const {
    const krd::ui::LookRenderer renderer = krd::ui::CurrentRenderer();
    const HDC screen = ::GetDC(nullptr);
    CDC* dc = CDC::FromHandle(screen);
    const HGDIOBJ old = dc->SelectObject(MenuFont());
    const CSize text = dc->GetTextExtent(ShownText(item.text));
    dc->SelectObject(old);
    ::ReleaseDC(nullptr, screen);
    return CSize(text.cx + renderer.Scale(16), text.cy + renderer.Scale(6));
}

// The "M" probe gives an empty bar the height of one item. Horizontally, items of 46 by 19 and 60
// by 19 with one-pixel borders give 108 by 21. With stretch, the width grows to the parent's
// client width.
CSize CMFCMenuBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
    int along = 0;
    Item probe; // an empty bar keeps the height of one line of text
    probe.text = "M";
    int across = ItemSize(probe).cy;
    for (const Item& item : m_items) {
        const CSize size = ItemSize(item);
        along += horz ? size.cx : size.cy;
        across = std::max(across, static_cast<int>(horz ? size.cy : size.cx));
    }
    const int bordersAlong =
        horz ? m_rectBorders.left + m_rectBorders.right : m_rectBorders.top + m_rectBorders.bottom;
    const int bordersAcross =
        horz ? m_rectBorders.top + m_rectBorders.bottom : m_rectBorders.left + m_rectBorders.right;
    CSize size = horz ? CSize(along + bordersAlong, across + bordersAcross)
                      : CSize(across + bordersAcross, along + bordersAlong);
    // Placed at the frame's edge, the bar runs along the whole edge.
    if (stretch && m_hWnd != nullptr && GetParent() != nullptr) {
        CRect parent;
        GetParent()->GetClientRect(&parent);
        if (horz)
            size.cx = std::max(size.cx, parent.Width());
        else
            size.cy = std::max(size.cy, parent.Height());
    }
    return size;
}

// Items are placed edge to edge from the leading border with no gap, using the same ItemSize as
// CalcFixedLayout, so the bar's measured length and the item rectangles agree.
void CMFCMenuBar::AdjustLayout() {
    const BOOL horz = IsHorizontal();
    int position = horz ? m_rectBorders.left : m_rectBorders.top;
    for (Item& item : m_items) {
        const CSize size = ItemSize(item);
        item.rect = horz ? CRect(CPoint(position, m_rectBorders.top), size)
                         : CRect(CPoint(m_rectBorders.left, position), size);
        position += horz ? size.cx : size.cy;
    }
    if (m_hWnd != nullptr)
        Invalidate();
}

void CMFCMenuBar::OnSize(UINT type, int cx, int cy) {
    CPane::OnSize(type, cx, cy);
    AdjustLayout();
}

// Returning TRUE skips erasing and avoids flicker.
BOOL CMFCMenuBar::OnEraseBkgnd(CDC*) {
    return TRUE; // OnPaint fills every pixel
}

void CMFCMenuBar::OnPaint() {
    PAINTSTRUCT paint;
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (dc == nullptr)
        return;
    const krd::ui::LookRenderer renderer = krd::ui::CurrentRenderer();
    CRect client;
    GetClientRect(&client);
    renderer.DrawMenuBar(dc, client);
    // Disabled wins over open, and open wins over hot, so a disabled item never looks pressed or
    // highlighted.
    for (int i = 0; i < GetCount(); ++i) {
        const Item& item = m_items[static_cast<size_t>(i)];
        unsigned state = krd::ui::kPartNormal;
        if (item.disabled)
            state |= krd::ui::kPartDisabled;
        else if (i == m_iOpen)
            state |= krd::ui::kPartPressed;
        else if (i == m_iHighlighted)
            state |= krd::ui::kPartHot;
        renderer.DrawMenuBarItem(dc, item.rect, View(item.text), state, MenuFont());
    }
    ::EndPaint(m_hWnd, &paint);
}

// Repaints only when the hovered index changes. Moving off every item sets -1.
void CMFCMenuBar::OnMouseMove(UINT, CPoint point) {
    const int index = HitTest(point);
    if (index == m_iHighlighted)
        return;
    m_iHighlighted = index;
    Invalidate();
}

// A click outside every item yields -1, which OpenItem ignores.
void CMFCMenuBar::OnLButtonDown(UINT, CPoint point) {
    OpenItem(HitTest(point));
}

// Letters are compared case-insensitively, for ASCII only. After a "&" followed by another "&",
// the search restarts two characters on, so "&&" is never a mnemonic. "Save &As" matches 'a';
// "A&&B" has none.
int CMFCMenuBar::FindMnemonic(char ch) const {
    const auto lower = [](char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    };
    for (int index = 0; index < GetCount(); ++index) {
        const std::string_view text = m_items[static_cast<size_t>(index)].text.View();
        for (size_t at = text.find('&'); at != std::string_view::npos && at + 1 < text.size();
             at = text.find('&', at + 2)) {
            if (text[at + 1] != '&' && lower(text[at + 1]) == lower(ch))
                return index;
        }
    }
    return -1;
}

// The item is copied so its popup handle and rectangle stay usable even if the list is rebuilt
// during the popup's message loop.
void CMFCMenuBar::OpenItem(int index) {
    if (index < 0 || index >= GetCount() || m_items[static_cast<size_t>(index)].disabled)
        return;
    CWnd* target = GetCommandTarget();
    if (target == nullptr)
        return;
    const Item item = m_items[static_cast<size_t>(index)];
    if (item.popup == nullptr) {
        // A command item posts WM_COMMAND with its id and notification code 0 to the target, with
        // no popup.
        target->PostMessage(WM_COMMAND, MAKEWPARAM(item.id, 0), 0);
        return;
    }
    m_iOpen = index;
    // The bar is redrawn at once so the pressed item shows before TrackPopupMenu blocks. That call
    // returns only when the popup closes, and the chosen command goes to the target as WM_COMMAND.
    RedrawWindow();
    // Below the item; the frame updates the commands (WM_INITMENUPOPUP) and gets the choice.
    CPoint at(item.rect.left, item.rect.bottom);
    ClientToScreen(&at);
    ::TrackPopupMenu(item.popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, at.x, at.y, 0,
                     target->m_hWnd, nullptr);
    m_iOpen = -1;
    // The open state is cleared after the popup, and the bar repaints only if its window still
    // exists.
    if (m_hWnd != nullptr)
        Invalidate();
}
