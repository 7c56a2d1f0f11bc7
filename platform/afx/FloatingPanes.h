// FloatingPanes.h: the mini frames of floating panes, found by the frame the panes belong to.
#pragma once

#include <krd/platform/afx/CPaneFrameWnd.h>

namespace krd::afx {

void RegisterMiniFrame(CPaneFrameWnd* miniFrame);
void UnregisterMiniFrame(CPaneFrameWnd* miniFrame);
/// Sends the message to every pane that floats away from the frame: those windows lie outside
/// the frame, so what the frame sends down its children never reaches them.
void SendToFloatingPanes(const CWnd* frame, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace krd::afx
