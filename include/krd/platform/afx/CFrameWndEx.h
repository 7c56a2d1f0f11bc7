// CFrameWndEx.h: the feature pack's frame window: a frame whose bars are docked and drawn in the
// application's look.
#pragma once

#include <krd/platform/afx/CFrameWnd.h>

class KRD_API CFrameWndEx : public CFrameWnd {
    DECLARE_DYNCREATE(CFrameWndEx)
public:
    CFrameWndEx() = default;
    ~CFrameWndEx() override = default;
};
