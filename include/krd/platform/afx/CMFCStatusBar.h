// CMFCStatusBar.h: the feature pack's status bar: a message pane and indicator panes at the
// bottom of a frame, drawn in the application's look.
#pragma once

#include <krd/platform/afx/AfxRes.h>
#include <krd/platform/afx/CPane.h>

#include <vector>

// Pane styles.
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_POPOUT 0x0200
#define SBPS_OWNERDRAW 0x1000
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000

/// A status bar. Its panes have an id (ID_SEPARATOR for the message pane), a style, a width for
/// their text and the text; a pane with SBPS_STRETCH takes the width the others leave. A pane
/// may show a progress bar instead of its text. The bar places itself at the bottom of its
/// frame.
class KRD_API CMFCStatusBar : public CPane {
    DECLARE_DYNAMIC(CMFCStatusBar)
public:
    CMFCStatusBar();
    ~CMFCStatusBar() override;

    using CWnd::Create; // the window's own Create stays callable
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT id = AFX_IDW_STATUS_BAR);
    BOOL CreateEx(CWnd* parent, DWORD controlStyle = 0,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    using CBasePane::CreateEx;

    /// One pane per id, its text the string resource of the id (empty for ID_SEPARATOR) and its
    /// width that text's; a first ID_SEPARATOR pane stretches. FALSE for a bad count.
    BOOL SetIndicators(const UINT* ids, int count);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    /// The index of the pane with the id, or -1.
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    /// Where the pane stands in the bar's client area (empty for a bad index).
    void GetItemRect(int index, LPRECT rect) const;

    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    UINT GetPaneStyle(int index) const;
    using CBasePane::SetPaneStyle; // the pane style of the bar itself
    void SetPaneStyle(int index, UINT style);
    int GetPaneWidth(int index) const;
    void SetPaneWidth(int index, int width);
    CString GetPaneText(int index) const;
    void GetPaneText(int index, CString& text) const;
    /// FALSE for a bad index. With update the pane is drawn again at once.
    virtual BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE);

    /// The pane shows a progress bar of 0 to total instead of its text (displayText: the
    /// percentage on it); a total of -1 ends that.
    void EnablePaneProgressBar(int index, long total = 100, BOOL displayText = FALSE,
                               COLORREF barColor = static_cast<COLORREF>(-1),
                               COLORREF barGradientColor = static_cast<COLORREF>(-1),
                               COLORREF textColor = static_cast<COLORREF>(-1));
    void SetPaneProgress(int index, long current, BOOL update = TRUE);
    long GetPaneProgress(int index) const;

    /// As wide as the row; as high as the font's text with a margin.
    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    /// Asks the target for the indicators' states: a disabled indicator shows no text.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    /// The font of the bar (WM_SETFONT; the dialog font until one is set).
    HFONT GetBarFont() const;

protected:
    struct Pane {
        UINT id = 0;
        UINT style = SBPS_NORMAL;
        int width = 0;
        CString text;
        long progressTotal = -1; ///< -1: no progress bar
        long progress = 0;
        bool progressText = false;
    };
    std::vector<Pane> m_panes;
    HFONT m_hFont = nullptr;

    const Pane* PaneAt(int index) const;
    Pane* PaneAt(int index);
    /// The width of the text in the bar's font.
    int TextWidth(const CString& text) const;
    std::vector<CRect> PaneRects() const;
    void RedrawPane(int index, BOOL now);
    void PaintPanes(HDC dc, const CRect& client) const;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnSetFont(WPARAM font, LPARAM redraw);
    afx_msg LRESULT OnGetFont(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()
};
