// ToolbarFixtures.h: the toolbars of the menus tests (Toolbars.rc) and the frames they dock in.
#pragma once

#include <krd/krd.h>

#include <gtest/gtest.h>

namespace krd::test {

constexpr UINT kMain = 5000;
constexpr UINT kExtra = 5100;
constexpr UINT kOther = 5200;
constexpr UINT kWithoutImages = 5300; // a toolbar whose bitmap is missing

inline HINSTANCE TestModule() {
    return ::GetModuleHandleA(nullptr);
}

/// A frame window for the toolbars, docking on all sides; it deletes itself when its window
/// goes.
inline CFrameWndEx* MakeFrame() {
    auto* frame = new CFrameWndEx;
    EXPECT_TRUE(frame->Create(nullptr, "Plan", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 300)));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    return frame;
}

} // namespace krd::test
