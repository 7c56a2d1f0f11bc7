// CDockSite.h: the strip along one side of a frame into which panes dock, in rows.
#pragma once

#include <krd/platform/afx/AfxRes.h>
#include <krd/platform/afx/CDockingPanesRow.h>

#include <memory>
#include <vector>

/// A dock site: a child window of the frame along one side (id AFX_IDW_DOCKBAR_TOP, ...). Its
/// rows run along the side, the first row at the frame's outer edge and each further row nearer
/// the client area; panes are children of the site.
class KRD_API CDockSite : public CBasePane {
    DECLARE_DYNCREATE(CDockSite)
public:
    CDockSite();
    ~CDockSite() override;

    /// Makes the site's window for the side named by alignment (CBRS_ALIGN_TOP, ...).
    using CWnd::Create; // the window's own Create stays callable
    BOOL Create(DWORD alignment, CWnd* frame, UINT id);
    BOOL IsHorizontal() const override;

    /// Docks the pane: into the row that contains the rectangle's top (left) edge, placed by
    /// its left (top) edge, when rect (screen coordinates) is given; else in a new row after
    /// the last one.
    virtual void DockPane(CPane* pane, AFX_DOCK_METHOD method, LPCRECT rect);
    /// Docks pane into the row of leftOf, directly before it. FALSE when leftOf is not here.
    virtual BOOL DockPaneLeftOf(CPane* pane, CPane* leftOf);
    /// Docks the pane into row rowIndex at indexInRow, or into a new row at rowIndex with
    /// newRow; a row index past the last row makes a new row at the end.
    void DockPaneInRow(CPane* pane, int rowIndex, int indexInRow, bool newRow);
    /// Takes the pane out of its row (an empty row goes); the pane becomes a child of the frame.
    virtual void RemovePaneFromDockSite(CPane* pane);
    BOOL ContainsPane(const CBasePane* pane) const;

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    CDockingPanesRow* GetRow(int index) const;
    int FindRowIndex(const CDockingPanesRow* row) const;
    /// Adds an empty row at index (at the end for a negative index).
    CDockingPanesRow* AddRow(int index = -1);

    /// The site's thickness: the sum of its visible rows.
    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    /// Arranges every row and moves the rows to their offsets; the site's window takes rect
    /// (frame client coordinates).
    virtual void RepositionPanes(const CRect& rect);

    BOOL IsDocked() const override { return FALSE; }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

protected:
    /// The site shows the bars' background between and beside its panes.
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::unique_ptr<CDockingPanesRow>> m_rows;
};
