// Modal loops: idle notifications, nesting, ending, WM_QUIT and vanished windows.
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using krd::test::Recorder;

namespace {

// Removes the idle and user handlers after each test, so lambdas that refer to a finished test's
// locals stay out of later tests.
class ModalLoops : public ::testing::Test {
protected:
    void TearDown() override {
        for (UINT m : {WM_KICKIDLE, WM_USER + 1})
            Recorder::On(m, nullptr);
    }
};

TEST_F(ModalLoops, NestedLoopsEachGetIdleAndEndWithTheirOwnResult) {
    const HWND frame = Recorder::Create("frame");
    const HWND outer = Recorder::Create("outer", WS_POPUP, frame);
    const HWND inner = Recorder::Create("inner", WS_POPUP, outer);
    std::vector<std::pair<HWND, LPARAM>> idle;
    int innerResult = 0;
    // wParam must be MSGF_DIALOGBOX, and lParam counts the idle rounds. Outer's first idle round
    // posts WM_USER + 1, whose handler runs the inner loop nested inside outer's dispatch. The
    // inner loop ends on its third idle round (count 2) with 22.
    Recorder::On(WM_KICKIDLE, [&](HWND h, UINT, WPARAM w, LPARAM count) -> LRESULT {
        EXPECT_EQ(w, static_cast<WPARAM>(MSGF_DIALOGBOX));
        idle.emplace_back(h, count);
        if (h == outer && count == 0)
            PostMessageA(outer, WM_USER + 1, 0, 0); // opens the inner loop
        if (h == inner && count == 2)
            EndModalLoop(inner, 22);
        return TRUE;
    });
    Recorder::On(WM_USER + 1, [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        // The inner loop runs to its end inside this handler. outer is still running afterwards,
        // so EndModalLoop marks it to end with 11 once this dispatch returns.
        innerResult = RunModalLoop(inner, 0);
        EXPECT_TRUE(ContinueModal(outer));
        EndModalLoop(outer, 11);
        return 0;
    });
    Recorder::ClearLog();
    EXPECT_EQ(RunModalLoop(outer, 0), 11);
    EXPECT_EQ(innerResult, 22);
    EXPECT_FALSE(ContinueModal(outer));
    // outer idles only once: after count 0 its posted message runs the inner loop and then ends
    // outer before it can idle again.
    const std::vector<std::pair<HWND, LPARAM>> expected = {
        {outer, 0}, {inner, 0}, {inner, 1}, {inner, 2}};
    EXPECT_EQ(idle, expected);
    // The owner hears once per idle phase that its dialog waits.
    const auto enterIdle = Recorder::Filtered({WM_ENTERIDLE});
    // Each loop's owner hears it: frame for outer and outer for inner.
    ASSERT_EQ(enterIdle.size(), 2u);
    EXPECT_EQ(enterIdle[0].first, frame);
    EXPECT_EQ(enterIdle[1].first, outer);
    DestroyWindow(frame);
}

TEST_F(ModalLoops, IdleStopsOnAZeroReplyAndStartsAgainAfterTheNextMessage) {
    const HWND dialog = Recorder::Create("dialog", WS_POPUP);
    std::vector<LPARAM> counts;
    Recorder::On(WM_KICKIDLE, [&](HWND, UINT, WPARAM, LPARAM count) -> LRESULT {
        counts.push_back(count);
        // A nonzero reply at count 0 asks for another round. The zero reply at count 1 stops idle
        // calls until a message arrives, and the count then restarts at 0.
        return count < 1; // wants one more round of idle work, then waits
    });
    int arrived = 0;
    Recorder::On(WM_USER + 1, [&](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
        if (++arrived == 2)
            EndModalLoop(h, 1);
        return 0;
    });
    // The posts come from another thread 30 ms apart. Each one must wake the loop while it waits
    // after its idle rounds.
    std::thread poster([dialog] {
        for (int i = 0; i < 2; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            PostMessageA(dialog, WM_USER + 1, 0, 0);
        }
    });
    EXPECT_EQ(RunModalLoop(dialog, 0), 1);
    poster.join();
    // Two idle rounds at the start and two after the first message; the loop ends on the
    // second before idling again.
    EXPECT_EQ(counts, (std::vector<LPARAM>{0, 1, 0, 1}));
    DestroyWindow(dialog);
}

TEST_F(ModalLoops, QuitAndVanishedWindowsEndTheLoop) {
    const HWND dialog = Recorder::Create("dialog", WS_POPUP);
    Recorder::On(WM_USER + 1, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        PostQuitMessage(5);
        return 0;
    });
    PostMessageA(dialog, WM_USER + 1, 0, 0);
    // MLF_NOKICKIDLE suppresses idle calls. WM_QUIT ends the loop with -1 and is posted again for
    // the caller's loop, with its code 5.
    EXPECT_EQ(RunModalLoop(dialog, MLF_NOKICKIDLE), -1);
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE); // handed on to the outer loop
    EXPECT_EQ(msg.wParam, 5u);

    Recorder::On(WM_USER + 1, [](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
        DestroyWindow(h);
        return 0;
    });
    PostMessageA(dialog, WM_USER + 1, 0, 0);
    // A window destroyed by its own handler also ends the loop with -1. EndModalLoop then fails on
    // the dead handle.
    EXPECT_EQ(RunModalLoop(dialog, MLF_NOKICKIDLE), -1);
    EXPECT_FALSE(EndModalLoop(dialog, 3));
}

TEST_F(ModalLoops, MessagesFromOtherThreadsWakeAWaitingLoop) {
    const HWND dialog = Recorder::Create("dialog", WS_POPUP);
    Recorder::On(WM_USER + 1, [](HWND h, UINT, WPARAM, LPARAM l) -> LRESULT {
        EndModalLoop(h, static_cast<int>(l));
        return 0;
    });
    std::thread poster([dialog] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        PostMessageA(dialog, WM_USER + 1, 0, 77);
    });
    // The loop waits with no idle work until the post from the other thread wakes it. The
    // message's lParam, 77, becomes the loop's result.
    EXPECT_EQ(RunModalLoop(dialog, MLF_NOKICKIDLE), 77);
    poster.join();
    DestroyWindow(dialog);
}

} // namespace
