// CPaneFrameWnd.h: the small top-level window a floating pane lives in.
#pragma once

#include <krd/platform/afx/CPane.h>

/// The mini frame of a floating pane: a captioned popup owned by the pane's frame, sized to the
/// pane. It deletes itself when its window goes.
class KRD_API CPaneFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CPaneFrameWnd)
public:
    CPaneFrameWnd() = default;
    ~CPaneFrameWnd() override = default;

    /// Makes the window at rect (screen coordinates) owned by frame and puts pane into it.
    using CWnd::Create; // the window's own Create stays callable
    BOOL Create(CPane* pane, CWnd* frame, const CRect& rect, bool show);
    /// Gives the pane back (it becomes a child of newParent) and destroys the mini frame.
    void ReleasePane(CWnd* newParent);
    /// The pane's window or object went: the mini frame closes.
    void PaneGone();
    CPane* GetPane() const { return m_pPane; }
    /// The frame whose bar floats here.
    CFrameWnd* GetDockingFrame() const { return m_pDockingFrame; }

protected:
    void PostNcDestroy() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnClose();

    DECLARE_MESSAGE_MAP()

private:
    CPane* m_pPane = nullptr;
    CFrameWnd* m_pDockingFrame = nullptr;
};
