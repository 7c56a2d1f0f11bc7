// CDockingPanesRow.h: one row of a dock site: the panes side by side in it and its thickness.
#pragma once

#include <krd/platform/afx/CPane.h>

#include <vector>

/// A row of panes in a dock site (a column in a left or right site). The row keeps its panes in
/// order; ArrangePanes puts them one after the other from the row's start.
class KRD_API CDockingPanesRow {
public:
    CDockingPanesRow(CDockSite* dockSite, int offset, int height);
    virtual ~CDockingPanesRow();
    CDockingPanesRow(const CDockingPanesRow&) = delete;
    CDockingPanesRow& operator=(const CDockingPanesRow&) = delete;

    CDockSite* GetDockSite() const { return m_pParentDockBar; }
    /// Where the row starts across the dock site (its top, or left, in the site's coordinates),
    /// and its thickness (both pixels).
    int GetRowOffset() const { return m_nRowOffset; }
    int GetRowHeight() const { return m_nRowHeight; }
    void SetRowOffset(int offset) { m_nRowOffset = offset; }
    BOOL IsHorizontal() const;
    /// The row shows when one of its panes is visible.
    BOOL IsVisible() const;

    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
    const std::vector<CPane*>& GetPaneList() const { return m_panes; }
    int FindPane(const CBasePane* pane) const;
    /// Puts the pane at index (at the end for a negative or too large index).
    void AddPane(CPane* pane, int index = -1);
    /// Puts pane directly before leftOf; at the end when leftOf is not in the row.
    void AddPaneBefore(CPane* pane, const CPane* leftOf);
    void RemovePane(CPane* pane);

    /// The thickness the visible panes need across the row.
    int CalcRowHeight() const;
    /// Places the visible panes one after the other along the row, margin pixels from its
    /// start and spacing pixels apart, each in the size it asks for, and sets the row's
    /// thickness.
    virtual void ArrangePanes(int margin, int spacing);

private:
    CDockSite* m_pParentDockBar;
    int m_nRowOffset;
    int m_nRowHeight;
    std::vector<CPane*> m_panes;
};
