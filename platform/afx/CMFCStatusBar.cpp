// CMFCStatusBar.cpp: the status bar's panes, their layout and drawing, and the indicators' states.
#include <krd/platform/afx/AfxWindowMessages.h>
#include <krd/platform/afx/CDockingManager.h>
#include <krd/platform/afx/CFrameWnd.h>
#include <krd/platform/afx/CMFCStatusBar.h>
#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/Fonts.h>
#include <krd/platform/ui/GdiObjects.h>
#include <krd/platform/ui/LookRenderer.h>
#include <krd/platform/ui/Paint.h>

#include <algorithm>

namespace {

/// Design pixels (96 dots per inch) of the bar: the gap around a pane's text, between panes,
/// and above and below the text.
constexpr int kTextPadding = 4;
constexpr int kPaneGap = 2;
constexpr int kVerticalMargin = 5;
// SetIndicators accepts at most this many panes.
constexpr int kMaxPanes = 256;

// Turns design pixels into device pixels with the current renderer's scale.
int Scaled(int designPixels) {
    return krd::ui::CurrentRenderer().Scale(designPixels);
}

/// Asks a target for an indicator's state on the bar's behalf.
class StatusCmdUI : public CCmdUI {
public:
    // Each call changes the style of the pane at m_nIndex, which OnUpdateCmdUI sets before each
    // update.
    explicit StatusCmdUI(CMFCStatusBar* bar) : m_bar(bar) {}
    // Enabling clears SBPS_DISABLED and disabling sets it. The flag records that a handler called
    // Enable.
    void Enable(BOOL on) override {
        const UINT style = m_bar->GetPaneStyle(static_cast<int>(m_nIndex));
        m_bar->SetPaneStyle(static_cast<int>(m_nIndex),
                            on ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED));
        m_bEnableChanged = TRUE;
    }
    // Any nonzero check, including 2, sets SBPS_POPOUT; 0 clears it.
    void SetCheck(int check) override {
        const UINT style = m_bar->GetPaneStyle(static_cast<int>(m_nIndex));
        m_bar->SetPaneStyle(static_cast<int>(m_nIndex),
                            check != 0 ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT));
    }
    // The text is redrawn immediately. SetPaneText leaves an unchanged text alone.
    void SetText(LPCSTR text) override {
        m_bar->SetPaneText(static_cast<int>(m_nIndex), text, TRUE);
    }

private:
    CMFCStatusBar* m_bar;
};

} // namespace

IMPLEMENT_DYNAMIC(CMFCStatusBar, CPane)

BEGIN_MESSAGE_MAP(CMFCStatusBar, CPane)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_MESSAGE(WM_SETFONT, OnSetFont)
ON_MESSAGE(WM_GETFONT, OnGetFont)
END_MESSAGE_MAP()

CMFCStatusBar::CMFCStatusBar() = default;
CMFCStatusBar::~CMFCStatusBar() = default;

BOOL CMFCStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
    return CreateEx(parent, 0, style, id);
}

// The pane is created with no floating flag. It joins the layout only if the parent frame has a
// docking manager; otherwise the window exists but nothing places it.
BOOL CMFCStatusBar::CreateEx(CWnd* parent, DWORD, DWORD style, UINT id) {
    // A status bar stays where it is: at the frame's edge, never floating.
    const CRect empty(0, 0, 0, 0);
    if (!CBasePane::CreateEx(0, nullptr, nullptr, style, static_cast<const RECT&>(empty), parent,
                             id, DWORD{0}))
        return FALSE;
    if (CDockingManager* manager = CDockingManager::FromFrame(parent))
        manager->AddPane(this);
    return TRUE;
}

// The count must be 0 to 256, and ids may be null only for 0 panes. Each non-separator pane takes
// the string resource of its own id as text and width, measured on the screen if the bar has no
// window yet. A first separator becomes the stretching, borderless pane; other separators keep
// width 0.
BOOL CMFCStatusBar::SetIndicators(const UINT* ids, int count) {
    if (count < 0 || count > kMaxPanes || (ids == nullptr && count > 0))
        return FALSE;
    m_panes.assign(static_cast<size_t>(count), Pane{});
    for (int index = 0; index < count; ++index) {
        Pane& pane = m_panes[static_cast<size_t>(index)];
        pane.id = ids[index];
        if (pane.id != ID_SEPARATOR) {
            CString text;
            text.LoadString(pane.id);
            pane.text = text;
            pane.width = TextWidth(pane.text);
        }
    }
    if (!m_panes.empty() && m_panes[0].id == ID_SEPARATOR)
        m_panes[0].style = SBPS_STRETCH | SBPS_NOBORDERS;
    if (m_hWnd != nullptr)
        Invalidate();
    return TRUE;
}

// Both overloads give null for an out-of-range index, which every accessor below turns into a
// no-op or a zero result.
const CMFCStatusBar::Pane* CMFCStatusBar::PaneAt(int index) const {
    return index >= 0 && index < GetCount() ? &m_panes[static_cast<size_t>(index)] : nullptr;
}

CMFCStatusBar::Pane* CMFCStatusBar::PaneAt(int index) {
    return index >= 0 && index < GetCount() ? &m_panes[static_cast<size_t>(index)] : nullptr;
}

int CMFCStatusBar::CommandToIndex(UINT id) const {
    for (int index = 0; index < GetCount(); ++index) {
        if (m_panes[static_cast<size_t>(index)].id == id)
            return index;
    }
    return -1;
}

UINT CMFCStatusBar::GetItemID(int index) const {
    const Pane* pane = PaneAt(index);
    return pane != nullptr ? pane->id : 0;
}

// All rectangles are recomputed on each call. With no window, or an index out of range, the result
// is an empty rectangle.
void CMFCStatusBar::GetItemRect(int index, LPRECT rect) const {
    if (rect == nullptr)
        return;
    const std::vector<CRect> rects = PaneRects();
    *rect = index >= 0 && index < static_cast<int>(rects.size()) ? rects[static_cast<size_t>(index)]
                                                                 : CRect(0, 0, 0, 0);
}

void CMFCStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
    const Pane* pane = PaneAt(index);
    id = pane != nullptr ? pane->id : 0;
    style = pane != nullptr ? pane->style : 0;
    width = pane != nullptr ? pane->width : 0;
}

// The width is clamped at 0, and the text is not remeasured.
void CMFCStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
    Pane* pane = PaneAt(index);
    if (pane == nullptr)
        return;
    pane->id = id;
    pane->style = style;
    pane->width = std::max(0, width);
    if (m_hWnd != nullptr)
        Invalidate();
}

UINT CMFCStatusBar::GetPaneStyle(int index) const {
    const Pane* pane = PaneAt(index);
    return pane != nullptr ? pane->style : 0;
}

// An unchanged style returns without a redraw, so command updates on every idle pass only repaint
// panes that really changed.
void CMFCStatusBar::SetPaneStyle(int index, UINT style) {
    Pane* pane = PaneAt(index);
    if (pane == nullptr || pane->style == style)
        return;
    pane->style = style;
    RedrawPane(index, FALSE);
}

int CMFCStatusBar::GetPaneWidth(int index) const {
    const Pane* pane = PaneAt(index);
    return pane != nullptr ? pane->width : 0;
}

void CMFCStatusBar::SetPaneWidth(int index, int width) {
    Pane* pane = PaneAt(index);
    if (pane == nullptr)
        return;
    pane->width = std::max(0, width);
    if (m_hWnd != nullptr)
        Invalidate();
}

CString CMFCStatusBar::GetPaneText(int index) const {
    const Pane* pane = PaneAt(index);
    return pane != nullptr ? pane->text : CString();
}

void CMFCStatusBar::GetPaneText(int index, CString& text) const {
    text = GetPaneText(index);
}

// Null text counts as empty. Equal text returns TRUE without a redraw.
BOOL CMFCStatusBar::SetPaneText(int index, LPCSTR text, BOOL update) {
    Pane* pane = PaneAt(index);
    if (pane == nullptr)
        return FALSE;
    const CString newText(text != nullptr ? text : "");
    if (pane->text == newText)
        return TRUE;
    pane->text = newText;
    RedrawPane(index, update);
    return TRUE;
}

// The colours are ignored. A pane counts as a progress pane while progressTotal is not negative.
void CMFCStatusBar::EnablePaneProgressBar(int index, long total, BOOL displayText, COLORREF,
                                          COLORREF, COLORREF) {
    Pane* pane = PaneAt(index);
    if (pane == nullptr)
        return;
    pane->progressTotal = total;
    pane->progress = 0;
    pane->progressText = displayText != FALSE;
    RedrawPane(index, FALSE);
}

// With a total of 200, a current value of 250 gives 200 and -5 gives 0. A pane not in progress
// mode is left alone.
void CMFCStatusBar::SetPaneProgress(int index, long current, BOOL update) {
    Pane* pane = PaneAt(index);
    if (pane == nullptr || pane->progressTotal < 0)
        return;
    pane->progress = std::clamp(current, 0L, std::max(0L, pane->progressTotal));
    RedrawPane(index, update);
}

long CMFCStatusBar::GetPaneProgress(int index) const {
    const Pane* pane = PaneAt(index);
    return pane != nullptr && pane->progressTotal >= 0 ? pane->progress : -1;
}

HFONT CMFCStatusBar::GetBarFont() const {
    return m_hFont != nullptr ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// The width in pixels of the text in the bar's font. Without a window, it is measured on the
// screen device context.
int CMFCStatusBar::TextWidth(const CString& text) const {
    const HDC dc = ::GetDC(m_hWnd);
    const HGDIOBJ old = ::SelectObject(dc, GetBarFont());
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return size.cx;
}

// Asks for a width of 32767 so the width never limits the bar. The height is the font's line
// height plus two margins: 13 plus 2 times 5 gives 23 at a scale that leaves values unchanged.
CSize CMFCStatusBar::CalcFixedLayout(BOOL, BOOL) {
    const HDC dc = ::GetDC(m_hWnd);
    const HGDIOBJ old = ::SelectObject(dc, GetBarFont());
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return CSize(32767, metrics.tmHeight + 2 * Scaled(kVerticalMargin));
}

// Only the first SBPS_STRETCH pane stretches; later ones are sized like fixed panes. On a 400-wide
// client with a stretch pane and a 50-wide pane, fixed is 2 + 58 + 2 = 62 and the stretch width is
// 400 - 62 - 2 = 336. Pane 0 spans 2 to 338 and pane 1 spans 340 to 398, leaving a 2-pixel gap at
// each end. The rectangles sit 2 design pixels below the top and 1 above the bottom.
std::vector<CRect> CMFCStatusBar::PaneRects() const {
    std::vector<CRect> rects;
    if (m_hWnd == nullptr)
        return rects;
    CRect client;
    GetClientRect(&client);
    const int padding = 2 * Scaled(kTextPadding);
    const int gap = Scaled(kPaneGap);
    // The first stretching pane takes what the others leave.
    int fixed = 0;
    int stretching = -1;
    for (size_t index = 0; index < m_panes.size(); ++index) {
        if ((m_panes[index].style & SBPS_STRETCH) != 0 && stretching < 0)
            stretching = static_cast<int>(index);
        else
            fixed += m_panes[index].width + padding;
        fixed += gap;
    }
    const int stretchWidth = std::max(0, client.Width() - fixed - gap);
    int x = client.left + gap;
    for (size_t index = 0; index < m_panes.size(); ++index) {
        const int width =
            static_cast<int>(index) == stretching ? stretchWidth : m_panes[index].width + padding;
        rects.emplace_back(x, client.top + Scaled(2), x + width, client.bottom - Scaled(1));
        x += width + gap;
    }
    return rects;
}

// Only the pane's rectangle is invalidated, without erasing. With now set, UpdateWindow paints it
// before returning.
void CMFCStatusBar::RedrawPane(int index, BOOL now) {
    if (m_hWnd == nullptr)
        return;
    CRect rect;
    GetItemRect(index, &rect);
    InvalidateRect(&rect, FALSE);
    if (now)
        UpdateWindow();
}

// A progress pane shows only its bar, as progress over total: 50 of 200 gives 0.25, and a total of
// 0 gives 0.
void CMFCStatusBar::PaintPanes(HDC dc, const CRect& client) const {
    const krd::ui::LookRenderer renderer = krd::ui::CurrentRenderer();
    renderer.DrawStatusBar(dc, client);
    const std::vector<CRect> rects = PaneRects();
    for (size_t index = 0; index < m_panes.size(); ++index) {
        const Pane& pane = m_panes[index];
        if (pane.progressTotal >= 0) {
            const double share = pane.progressTotal > 0
                                     ? static_cast<double>(pane.progress) / pane.progressTotal
                                     : 0.0;
            renderer.DrawProgressBar(dc, rects[index], share);
            continue;
        }
        // A disabled indicator shows its place, not its text.
        const bool disabled = (pane.style & SBPS_DISABLED) != 0;
        renderer.DrawStatusPane(dc, rects[index], disabled ? "" : pane.text.View(), GetBarFont());
    }
}

void CMFCStatusBar::OnPaint() {
    PAINTSTRUCT paint;
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (dc != nullptr) {
        CRect client;
        GetClientRect(&client);
        PaintPanes(dc, client);
    }
    ::EndPaint(m_hWnd, &paint);
}

BOOL CMFCStatusBar::OnEraseBkgnd(CDC*) {
    return TRUE; // the panes cover the whole bar
}

// The whole bar is invalidated because the stretching pane's width depends on the client width.
void CMFCStatusBar::OnSize(UINT, int, int) {
    Invalidate(FALSE);
}

// The bar only keeps the handle and never deletes the font. The low word of lParam asks for a
// repaint.
LRESULT CMFCStatusBar::OnSetFont(WPARAM font, LPARAM redraw) {
    m_hFont = reinterpret_cast<HFONT>(font);
    if (LOWORD(redraw) != 0)
        Invalidate();
    return 0;
}

LRESULT CMFCStatusBar::OnGetFont(WPARAM, LPARAM) {
    return reinterpret_cast<LRESULT>(m_hFont);
}

// Walks every pane in order, skipping separators. For each indicator, it asks the target about
// that pane's id, and StatusCmdUI applies the answer to the pane.
void CMFCStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    StatusCmdUI state(this);
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = GetItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID != ID_SEPARATOR)
            state.DoUpdate(target, disableIfNoHandler);
    }
}
