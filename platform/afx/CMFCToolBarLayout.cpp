// CMFCToolBarLayout.cpp: the toolbar's sizes, the places of its buttons and its painting in the
// current look.
#include <krd/platform/afx/CMFCToolBar.h>

#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/GdiObjects.h>
#include <krd/platform/ui/LookRenderer.h>

#include <algorithm>
#include <cmath>

namespace {

// The text of the labels: the framework's bar font.
HFONT BarFont() {
    // A stock object, so it is selected and deselected without ever being deleted.
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// Measures on the screen's device context rather than the bar's own, so sizes can be computed
// before the bar's window exists. Empty text gives 0 by 0 without touching the device context.
CSize LabelExtent(const CString& text) {
    if (text.IsEmpty())
        return CSize(0, 0);
    const HDC screen = ::GetDC(nullptr);
    CDC* dc = CDC::FromHandle(screen);
    const HGDIOBJ old = dc->SelectObject(BarFont());
    const CSize extent = dc->GetTextExtent(text);
    // The previous font goes back in before the context is released, so the screen context is left
    // as it was found.
    dc->SelectObject(old);
    ::ReleaseDC(nullptr, screen);
    return extent;
}

// Reads the current renderer on every call, so each size computed from design pixels follows a
// change of look.
int Scaled(int designPixels) {
    return krd::ui::CurrentRenderer().Scale(designPixels);
}

} // namespace

// The image list's size times the screen scale, and with large icons also times a positive ratio,
// each side rounded. Example: a 16 by 15 image, scale 1.5 and ratio 2 give factor 3, so 48 by 45.
CSize CMFCToolBar::DrawnImageSize() const {
    double factor = ScreenImageScale();
    if (m_bLargeIcons && m_dblLargeImageRatio > 0)
        factor *= m_dblLargeImageRatio;
    const CSize image = GetImageSize();
    return CSize(static_cast<LONG>(std::lround(image.cx * factor)),
                 static_cast<LONG>(std::lround(image.cy * factor)));
}

// Used both by CalcFixedLayout to size the bar and by AdjustLayout to place the buttons, so the
// two always agree on each button's size.
CSize CMFCToolBar::ButtonSizeOf(const CMFCToolBarButton& button, BOOL horz) const {
    const CSize image = DrawnImageSize();
    // The button's edge around the image: what the framework's button size adds to the images.
    const CSize padding(std::max<LONG>(GetButtonSize().cx - GetImageSize().cx, 0),
                        std::max<LONG>(GetButtonSize().cy - GetImageSize().cy, 0));
    // Example: a framework button size of 23 by 22 around 16 by 15 images gives padding 7 by 7,
    // which is scaled and added to the drawn image.
    CSize size(image.cx + Scaled(padding.cx), image.cy + Scaled(padding.cy));
    if (button.IsSeparator()) {
        // A separator takes a fixed length along the bar and the full button thickness across it.
        return horz ? CSize(SeparatorSize(), size.cy) : CSize(size.cx, SeparatorSize());
    }
    if (m_bTextLabels && !button.m_strText.IsEmpty()) {
        const CSize text = LabelExtent(button.m_strText);
        // The label widens the button to at least the text width plus a margin, and stacks under
        // the image by adding its height.
        size.cx = std::max(size.cx, text.cx + Scaled(6));
        size.cy += text.cy + Scaled(2);
    }
    // The arrow area is added at the right edge; DrawButton takes it back off the face before
    // centring the image.
    if (button.HasDropDown())
        size.cx += DropDownArrowWidth();
    return size;
}

int CMFCToolBar::SeparatorSize() const {
    return Scaled(8);
}

int CMFCToolBar::DropDownArrowWidth() const {
    return Scaled(12);
}

int CMFCToolBar::GripperSize() const {
    // Only a docked bar with the gripper style gets one; a floating bar gives 0.
    return (m_dwStyle & CBRS_GRIPPER) != 0 && !IsFloating() ? Scaled(8) : 0;
}

// Hidden buttons take no room. The length along the bar is the sum of the visible buttons plus the
// gripper; the thickness is the largest button, with the borders added on both axes.
CSize CMFCToolBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
    int along = 0;
    int across = 0;
    for (const auto& button : m_Buttons) {
        if (!button->IsVisible())
            continue;
        const CSize size = ButtonSizeOf(*button, horz);
        along += horz ? size.cx : size.cy;
        across = std::max(across, static_cast<int>(horz ? size.cy : size.cx));
    }
    if (across == 0) // an empty bar keeps the height of a button
        across = horz ? ButtonSizeOf(CMFCToolBarButton(), TRUE).cy
                      : ButtonSizeOf(CMFCToolBarButton(), FALSE).cx;
    // The gripper adds only to the length, matching where AdjustLayout starts its first button.
    along += GripperSize();
    if (horz) {
        CSize size(along + m_rectBorders.left + m_rectBorders.right,
                   across + m_rectBorders.top + m_rectBorders.bottom);
        // Stretching applies only to a horizontal bar in a window with a parent; it widens the bar
        // to the parent's client width and never narrows it.
        if (stretch && m_hWnd != nullptr && GetParent() != nullptr) {
            CRect parent;
            GetParent()->GetClientRect(&parent);
            size.cx = std::max(size.cx, parent.Width());
        }
        return size;
    }
    // For a vertical bar the thickness becomes the width and the length the height.
    return CSize(across + m_rectBorders.left + m_rectBorders.right,
                 along + m_rectBorders.top + m_rectBorders.bottom);
}

void CMFCToolBar::SetPaneAlignment(DWORD alignment) {
    CPane::SetPaneAlignment(alignment);
    // A new alignment can switch the bar between horizontal and vertical, so the buttons are
    // placed again.
    AdjustLayout();
}

// Places the visible buttons one after another, starting after the leading border and the gripper,
// each at the top or left border. Hidden buttons get an empty rectangle, so a rectangle from an
// earlier layout is not kept.
void CMFCToolBar::AdjustLayout() {
    const BOOL horz = IsHorizontal();
    int position = (horz ? m_rectBorders.left : m_rectBorders.top) + GripperSize();
    for (const auto& button : m_Buttons) {
        if (!button->IsVisible()) {
            button->SetRect(CRect(0, 0, 0, 0));
            continue;
        }
        const CSize size = ButtonSizeOf(*button, horz);
        if (horz)
            button->SetRect(CRect(CPoint(position, m_rectBorders.top), size));
        else
            button->SetRect(CRect(CPoint(m_rectBorders.left, position), size));
        position += horz ? size.cx : size.cy;
    }
    // AdjustLayout can run before the window is created, so the repaint is asked for only when
    // there is a window.
    if (m_hWnd != nullptr)
        Invalidate();
}

// Returns the index in m_Buttons of the first visible button under the point, or -1. PtInRect
// excludes the right and bottom edges, so a point on the boundary of two adjacent buttons matches
// only one of them.
int CMFCToolBar::HitTest(CPoint point) const {
    for (int i = 0; i < GetCount(); ++i) {
        const CMFCToolBarButton& button = *m_Buttons[static_cast<size_t>(i)];
        if (button.IsVisible() && button.Rect().PtInRect(point))
            return i;
    }
    return -1;
}

void CMFCToolBar::OnSize(UINT type, int cx, int cy) {
    CPane::OnSize(type, cx, cy);
    AdjustLayout();
}

BOOL CMFCToolBar::OnEraseBkgnd(CDC*) {
    // Returning TRUE marks the background as handled, so it is not erased before painting.
    return TRUE; // OnPaint fills every pixel
}

// Paints the background first, then the gripper, then the visible buttons, so the buttons lie on
// top.
void CMFCToolBar::OnPaint() {
    PAINTSTRUCT paint;
    const HDC hdc = ::BeginPaint(m_hWnd, &paint);
    if (hdc == nullptr)
        return;
    CDC* dc = CDC::FromHandle(hdc);
    const krd::ui::LookRenderer renderer = krd::ui::CurrentRenderer();
    CRect client;
    GetClientRect(&client);
    renderer.DrawToolbar(hdc, client);
    DrawGripper(dc, client);
    for (int i = 0; i < GetCount(); ++i)
        if (m_Buttons[static_cast<size_t>(i)]->IsVisible())
            DrawButton(dc, *m_Buttons[static_cast<size_t>(i)], i);
    ::EndPaint(m_hWnd, &paint);
}

// Draws square dots with gaps as wide as a dot, from 4 scaled pixels after the start edge up to 3
// before the end edge, centred in the gripper. Example: at scale 1, size 8 and dot 2 give x = left
// + 3.
void CMFCToolBar::DrawGripper(CDC* dc, const CRect& client) {
    const int size = GripperSize();
    if (size == 0)
        return;
    const COLORREF color = krd::ui::CurrentLookScheme().toolbarBorder;
    const int dot = Scaled(2);
    // A column (row) of dots across the bar at its start.
    if (IsHorizontal()) {
        const int x = m_rectBorders.left + (size - dot) / 2;
        for (int y = client.top + Scaled(4); y + dot <= client.bottom - Scaled(3); y += 2 * dot)
            dc->FillSolidRect(x, y, dot, dot, color);
    } else {
        const int y = m_rectBorders.top + (size - dot) / 2;
        for (int x = client.left + Scaled(4); x + dot <= client.right - Scaled(3); x += 2 * dot)
            dc->FillSolidRect(x, y, dot, dot, color);
    }
}

void CMFCToolBar::DrawButton(CDC* dc, const CMFCToolBarButton& button, int index) {
    const krd::ui::LookScheme& scheme = krd::ui::CurrentLookScheme();
    const CRect rect = button.Rect();
    if (button.IsSeparator()) {
        // A separator is a 1-pixel line through its middle, across the bar, inset by 2 scaled
        // pixels at each end.
        if (IsHorizontal())
            dc->FillSolidRect(rect.left + rect.Width() / 2, rect.top + Scaled(2), 1,
                              rect.Height() - Scaled(4), scheme.toolbarBorder);
        else
            dc->FillSolidRect(rect.left + Scaled(2), rect.top + rect.Height() / 2,
                              rect.Width() - Scaled(4), 1, scheme.toolbarBorder);
        return;
    }
    const bool disabled = button.IsDisabled();
    // Disabled overrides pressed and hot. Pressed shows only while the pressed button is still the
    // highlighted one, and checked can combine with any state.
    unsigned state = krd::ui::kPartNormal;
    if (disabled)
        state |= krd::ui::kPartDisabled;
    else if (index == m_iPressed && index == m_iHighlighted)
        state |= krd::ui::kPartPressed;
    else if (index == m_iHighlighted)
        state |= krd::ui::kPartHot;
    if (button.IsChecked())
        state |= krd::ui::kPartChecked;
    krd::ui::CurrentRenderer().DrawToolbarButton(*dc, rect, state);

    CRect face = rect;
    if (button.HasDropDown()) {
        face.right -= DropDownArrowWidth();
        DrawDropDownArrow(dc, CRect(face.right, rect.top, rect.right, rect.bottom), disabled);
    }
    const bool label = m_bTextLabels && !button.m_strText.IsEmpty();
    const CSize image = DrawnImageSize();
    // Example: a face 40 high with a 15-high label and a 16-high image puts the image (40 - 15 -
    // 16) / 2 = 4 pixels below the face's top.
    const int labelHeight = label ? LabelExtent(button.m_strText).cy + Scaled(2) : 0;
    const CPoint at(face.left + (face.Width() - image.cx) / 2,
                    face.top + (face.Height() - labelHeight - image.cy) / 2);
    DrawButtonImage(dc, button, CRect(at, image), index == m_iHighlighted);
    if (label) {
        // The label starts one scaled pixel below the image and is centred across the face.
        CRect text(face.left, at.y + image.cy + Scaled(1), face.right, face.bottom);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(disabled ? scheme.grayText : scheme.windowText);
        const HGDIOBJ old = dc->SelectObject(BarFont());
        dc->DrawText(button.m_strText, &text, DT_CENTER | DT_TOP | DT_SINGLELINE);
        dc->SelectObject(old);
    }
}

// Picks the program's own disabled images when the index is in that list, or the cold images for a
// button that is neither hot nor disabled, and otherwise the main images.
void CMFCToolBar::DrawButtonImage(CDC* dc, const CMFCToolBarButton& button, const CRect& place,
                                  bool hot) {
    const int image = button.GetDrawnImage();
    // Buttons without the image flag or with a negative image index draw nothing.
    if (!button.m_bImage || image < 0)
        return;
    const bool disabled = button.IsDisabled();
    // The own disabled (cold) images where the program gave them, else the images themselves.
    CMFCToolBarImages* images = &m_Images;
    if (disabled && image < m_DisabledImages.GetCount())
        images = &m_DisabledImages;
    else if (!disabled && !hot && image < m_ColdImages.GetCount())
        images = &m_ColdImages;
    // Greyed drawing is used only when a disabled button has no own disabled image.
    const BOOL greyed = disabled && images != &m_DisabledImages;
    // DrawEx stretches into the place when the scaled size differs from the list's size; otherwise
    // the image is drawn at its natural size.
    if (place.Size() != images->GetImageSize())
        images->DrawEx(dc, place, image, greyed);
    else
        images->Draw(dc, place.left, place.top, image, FALSE, greyed);
}

void CMFCToolBar::DrawDropDownArrow(CDC* dc, const CRect& rect, bool disabled) {
    const krd::ui::LookScheme& scheme = krd::ui::CurrentLookScheme();
    const COLORREF color = disabled ? scheme.grayText : scheme.windowText;
    // A small triangle pointing down, one line per row.
    const int width = Scaled(5) | 1;
    const int left = rect.left + (rect.Width() - width) / 2;
    // Centres the rows vertically by the row count, (width + 1) / 2.
    const int top = rect.top + (rect.Height() - (width + 1) / 2) / 2;
    for (int row = 0; row < (width + 1) / 2; ++row)
        dc->FillSolidRect(left + row, top + row, width - 2 * row, 1, color);
}
