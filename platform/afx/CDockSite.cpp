// CDockSite.cpp: the strip along one side of a frame into which panes dock, in rows.
#include <krd/platform/afx/CDockSite.h>

#include <krd/platform/afx/AfxWindowMessages.h>
#include <krd/platform/ui/LookRenderer.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CDockSite, CBasePane)

BEGIN_MESSAGE_MAP(CDockSite, CBasePane)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

CDockSite::CDockSite() = default;

// Rows are owned through unique_ptr. Destroying them clears each docked pane's row pointer, so no
// pane keeps pointing at a freed row.
CDockSite::~CDockSite() {
    m_rows.clear();
}

BOOL CDockSite::Create(DWORD alignment, CWnd* frame, UINT id) {
    if (frame == nullptr || frame->m_hWnd == nullptr)
        return FALSE;
    // Only the side bits of the alignment enter the style, so other bits passed in are dropped.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (alignment & CBRS_ALIGN_ANY);
    const DWORD noControlBarStyle = 0; // a site neither floats nor closes
    return CBasePane::CreateEx(0, AFX_WND, "", style, CRect(0, 0, 0, 0), frame, id,
                               noControlBarStyle);
}

BOOL CDockSite::IsHorizontal() const {
    return (GetCurrentAlignment() & CBRS_ORIENT_HORZ) != 0;
}

CDockingPanesRow* CDockSite::GetRow(int index) const {
    // An out-of-range index gives nullptr rather than failing.
    return index >= 0 && index < GetRowCount() ? m_rows[static_cast<size_t>(index)].get() : nullptr;
}

int CDockSite::FindRowIndex(const CDockingPanesRow* row) const {
    for (int index = 0; index < GetRowCount(); ++index)
        if (m_rows[static_cast<size_t>(index)].get() == row)
            return index;
    return -1;
}

CDockingPanesRow* CDockSite::AddRow(int index) {
    // A negative or too-large index appends. Example: with 2 rows, AddRow(5) inserts at index 2.
    // The new row starts at offset 0 and height 0 until RepositionPanes places it.
    if (index < 0 || index > GetRowCount())
        index = GetRowCount();
    auto row = std::make_unique<CDockingPanesRow>(this, 0, 0);
    CDockingPanesRow* added = row.get();
    m_rows.insert(m_rows.begin() + index, std::move(row));
    return added;
}

BOOL CDockSite::ContainsPane(const CBasePane* pane) const {
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [pane](const auto& row) { return row->FindPane(pane) >= 0; });
}

// Makes the pane a child of this site in this site's alignment, out of any row it was in.
static void TakeIntoSite(CDockSite* site, CPane* pane) {
    // The former site may be this same site; the pane is still taken out of its row first, so it
    // is never in two rows at once.
    if (CDockingPanesRow* row = pane->GetPaneRow())
        if (CDockSite* former = row->GetDockSite())
            former->RemovePaneFromDockSite(pane);
    if (pane->m_hWnd != nullptr && ::GetParent(pane->m_hWnd) != site->m_hWnd)
        pane->SetParent(site);
    pane->SetPaneAlignment(site->GetCurrentAlignment());
}

// With a drop rectangle, the pane joins the row whose band covers the rectangle's top (horizontal
// site) or left (vertical site). With no rectangle, no window or no matching row, it goes into a
// new last row.
void CDockSite::DockPane(CPane* pane, AFX_DOCK_METHOD, LPCRECT rect) {
    if (pane == nullptr)
        return;
    TakeIntoSite(this, pane);
    if (rect != nullptr && m_hWnd != nullptr) {
        CRect local(*rect);
        ScreenToClient(&local);
        const bool horz = IsHorizontal();
        const int across = horz ? local.top : local.left;
        const int along = horz ? local.left : local.top;
        for (const auto& row : m_rows) {
            // A row of height 0 still counts as a band one pixel deep, so a drop onto an
            // empty-looking row can land in it.
            if (across < row->GetRowOffset() ||
                across >= row->GetRowOffset() + std::max(row->GetRowHeight(), 1))
                continue;
            // The position in the row is the number of panes whose leading edge lies before the
            // drop point. Example: horizontal panes at left 0 and 120 and a drop at left 100 give
            // index 1.
            int index = 0;
            for (CPane* other : row->GetPaneList()) {
                CRect otherRect;
                other->GetWindowRect(&otherRect);
                ScreenToClient(&otherRect);
                if ((horz ? otherRect.left : otherRect.top) < along)
                    ++index;
            }
            row->AddPane(pane, index);
            return;
        }
    }
    AddRow()->AddPane(pane);
}

void CDockSite::DockPaneInRow(CPane* pane, int rowIndex, int indexInRow, bool newRow) {
    if (pane == nullptr)
        return;
    TakeIntoSite(this, pane);
    // With newRow, or an index that names no row, a row is created at rowIndex. AddRow appends
    // when that index is out of range.
    CDockingPanesRow* row = newRow ? nullptr : GetRow(rowIndex);
    if (row == nullptr)
        row = AddRow(rowIndex);
    row->AddPane(pane, indexInRow);
}

BOOL CDockSite::DockPaneLeftOf(CPane* pane, CPane* leftOf) {
    // leftOf must already sit in a row of this site. Docking a pane left of itself is refused.
    if (pane == nullptr || leftOf == nullptr || pane == leftOf)
        return FALSE;
    CDockingPanesRow* row = leftOf->GetPaneRow();
    if (row == nullptr || row->GetDockSite() != this)
        return FALSE;
    TakeIntoSite(this, pane);
    // Taking the pane out of its old row may have removed that row, never leftOf's.
    leftOf->GetPaneRow()->AddPaneBefore(pane, leftOf);
    return TRUE;
}

void CDockSite::RemovePaneFromDockSite(CPane* pane) {
    CDockingPanesRow* row = pane != nullptr ? pane->GetPaneRow() : nullptr;
    // -1 means the pane is in no row of this site, and the call does nothing.
    const int rowIndex = FindRowIndex(row);
    if (rowIndex < 0)
        return;
    row->RemovePane(pane);
    // The row is erased only after RemovePane has run, since erasing destroys the row object.
    if (row->GetPaneCount() == 0)
        m_rows.erase(m_rows.begin() + rowIndex);
    // A pane still parented to the site goes back to the site's own parent window.
    if (pane->m_hWnd != nullptr && ::GetParent(pane->m_hWnd) == m_hWnd)
        pane->SetParent(GetParent());
}

// The site's depth is the sum of its rows' heights. The other dimension is 0 because the manager
// gives the site the full length of its side.
CSize CDockSite::CalcFixedLayout(BOOL, BOOL) {
    int thickness = 0;
    for (const auto& row : m_rows)
        thickness += row->CalcRowHeight();
    return IsHorizontal() ? CSize(0, thickness) : CSize(thickness, 0);
}

void CDockSite::RepositionPanes(const CRect& rect) {
    if (m_hWnd == nullptr)
        return;
    MoveWindow(&rect);
    const bool horz = IsHorizontal();
    // The first row lies at the frame's outer edge: the top (left) of a top (left) site, the
    // bottom (right) of a bottom (right) site.
    const bool fromFar = (GetCurrentAlignment() & (CBRS_ALIGN_BOTTOM | CBRS_ALIGN_RIGHT)) != 0;
    // Rows are stacked from the outer edge. Example: a bottom site 60 high with row heights 24 and
    // 30 gives offsets 36 and 6; a top site would give 0 and 24.
    int position = fromFar ? (horz ? rect.Height() : rect.Width()) : 0;
    for (const auto& row : m_rows) {
        const int height = row->CalcRowHeight();
        if (fromFar)
            position -= height;
        row->SetRowOffset(position);
        // ArrangePanes also records each row's actual height from its visible panes.
        row->ArrangePanes(0, 0);
        if (!fromFar)
            position += height;
    }
}

BOOL CDockSite::OnEraseBkgnd(CDC*) {
    return TRUE; // OnPaint fills every pixel
}

void CDockSite::OnPaint() {
    PAINTSTRUCT paint;
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    // BeginPaint failing means nothing can be drawn. EndPaint is then not called.
    if (dc == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    krd::ui::CurrentRenderer().DrawToolbar(dc, client);
    ::EndPaint(m_hWnd, &paint);
}
