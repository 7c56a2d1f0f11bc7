// CFrameWndEx.cpp: the feature pack's frame window.
#include <krd/platform/afx/CFrameWndEx.h>

IMPLEMENT_DYNCREATE(CFrameWndEx, CFrameWnd)
