// CDockingPanesRow.cpp: one row of a dock site.
#include <krd/platform/afx/CDockingPanesRow.h>

#include <krd/platform/afx/CDockSite.h>

#include <algorithm>

CDockingPanesRow::CDockingPanesRow(CDockSite* dockSite, int offset, int height)
    : m_pParentDockBar(dockSite), m_nRowOffset(offset), m_nRowHeight(height) {}

// Each pane's row pointer is cleared so none points at the destroyed row.
CDockingPanesRow::~CDockingPanesRow() {
    for (CPane* pane : m_panes)
        pane->SetPaneRow(nullptr);
}

BOOL CDockingPanesRow::IsHorizontal() const {
    // A row with no site counts as horizontal.
    return m_pParentDockBar == nullptr || m_pParentDockBar->IsHorizontal();
}

BOOL CDockingPanesRow::IsVisible() const {
    return std::any_of(m_panes.begin(), m_panes.end(),
                       [](const CPane* pane) { return pane->IsVisible(); });
}

int CDockingPanesRow::FindPane(const CBasePane* pane) const {
    const auto found = std::find(m_panes.begin(), m_panes.end(), pane);
    return found == m_panes.end() ? -1 : static_cast<int>(found - m_panes.begin());
}

// A pane already in the row is ignored. An index out of range appends, so the -1 that
// AddPaneBefore passes for a missing leftOf also appends.
void CDockingPanesRow::AddPane(CPane* pane, int index) {
    if (pane == nullptr || FindPane(pane) >= 0)
        return;
    if (index < 0 || index > GetPaneCount())
        index = GetPaneCount();
    m_panes.insert(m_panes.begin() + index, pane);
    pane->SetPaneRow(this);
}

void CDockingPanesRow::AddPaneBefore(CPane* pane, const CPane* leftOf) {
    const int index = FindPane(leftOf);
    AddPane(pane, index);
}

void CDockingPanesRow::RemovePane(CPane* pane) {
    const int index = FindPane(pane);
    if (index < 0)
        return;
    m_panes.erase(m_panes.begin() + index);
    // The pane's row pointer is cleared only if it still names this row.
    if (pane->GetPaneRow() == this)
        pane->SetPaneRow(nullptr);
}

// The row's depth is the largest cross size among its visible panes: height in a horizontal row,
// width in a vertical one. With no visible pane it is 0.
int CDockingPanesRow::CalcRowHeight() const {
    const BOOL horz = IsHorizontal();
    int height = 0;
    for (CPane* pane : m_panes) {
        if (!pane->IsVisible())
            continue;
        const CSize size = pane->CalcFixedLayout(FALSE, horz);
        height = std::max(height, static_cast<int>(horz ? size.cy : size.cx));
    }
    return height;
}

// Visible panes with windows are laid end to end from the margin. Example: margin 0, spacing 2 and
// widths 50 and 80 put the panes at 0 and 52.
void CDockingPanesRow::ArrangePanes(int margin, int spacing) {
    const BOOL horz = IsHorizontal();
    int position = margin;
    int height = 0;
    for (CPane* pane : m_panes) {
        if (!pane->IsVisible() || pane->m_hWnd == nullptr)
            continue;
        const CSize size = pane->CalcFixedLayout(FALSE, horz);
        if (horz)
            pane->MoveWindow(position, m_nRowOffset, size.cx, size.cy);
        else
            pane->MoveWindow(m_nRowOffset, position, size.cx, size.cy);
        position += (horz ? size.cx : size.cy) + spacing;
        height = std::max(height, static_cast<int>(horz ? size.cy : size.cx));
    }
    // The stored height is recomputed from the panes just placed and then used as the row's band
    // by CDockSite::DockPane.
    m_nRowHeight = height;
}
