// Message order, PeekMessage filters, sent messages within and across threads, WM_QUIT.
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using krd::test::Recorder;

namespace {

// Clears the recorder's log before each test. After each test it removes the handlers the tests
// hook for these messages, so no lambda that refers to a finished test's locals stays installed.
class MessageQueue : public ::testing::Test {
protected:
    void SetUp() override { Recorder::ClearLog(); }
    void TearDown() override {
        for (UINT m : {WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_PAINT})
            Recorder::On(m, nullptr);
    }
};

/// Waits until another thread's send has reached this thread's queue.
void AwaitSentMessage() {
    // Polls up to 2000 times at 1 ms each, about two seconds, until the high word of
    // GetQueueStatus reports a pending sent message. On time-out it returns without a signal, and
    // the caller's later expectations then fail.
    for (int i = 0; i < 2000 && HIWORD(GetQueueStatus(QS_SENDMESSAGE)) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(MessageQueue, SentMessagesFirstThenPostedThenPaintThenTimers) {
    const HWND hwnd = Recorder::Create("order", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    MSG msg;
    // Drains the paint that follows showing the window, so that the one WM_PAINT expected later
    // comes from the InvalidateRect call.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg); // the first paint after showing
    // The 10 ms timer has run out during the 30 ms sleep, so a WM_TIMER is due when the queue is
    // read.
    SetTimer(hwnd, 5, 10, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    InvalidateRect(hwnd, nullptr, TRUE);
    PostMessageA(hwnd, WM_USER + 1, 1, 0);
    PostMessageA(hwnd, WM_USER + 2, 2, 0);
    // The sender thread blocks in SendMessageA until this thread looks at its queue. The sent
    // message is run inside GetMessageA and is never returned in msg.
    std::thread sender([hwnd] { SendMessageA(hwnd, WM_USER + 3, 3, 0); });
    AwaitSentMessage();
    // The log is cleared only once the send has arrived, so the handled list starts with what the
    // retrieval loop runs.
    Recorder::ClearLog();
    std::vector<UINT> returned;
    // Exactly four messages are returned: the two posted ones, then the paint, then the timer. The
    // sent WM_USER + 3 runs inside the first call, which frees the sender so that join does not
    // hang.
    for (int i = 0; i < 4; ++i) {
        ASSERT_GT(GetMessageA(&msg, nullptr, 0, 0), 0);
        returned.push_back(msg.message);
        DispatchMessageA(&msg);
    }
    sender.join();
    EXPECT_EQ(returned, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_PAINT, WM_TIMER}));
    const auto handled =
        Recorder::Filtered({WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_PAINT, WM_TIMER});
    ASSERT_FALSE(handled.empty());
    EXPECT_EQ(handled.front().second,
              static_cast<UINT>(WM_USER + 3)); // run before anything is returned
    KillTimer(hwnd, 5);
    DestroyWindow(hwnd);
}

TEST_F(MessageQueue, PeekMessageRemovesEveryPendingCopyOfOneMessage) {
    const HWND frame = Recorder::Create("frame");
    const HWND other = Recorder::Create("other");
    const UINT restore = WM_USER + 50;
    for (int i = 0; i < 3; ++i) {
        PostMessageA(frame, restore, 0, i);
        PostMessageA(frame, WM_USER + 51, 0, i);
    }
    PostMessageA(other, restore, 0, 9);
    MSG msg;
    // A PM_NOREMOVE peek returns the oldest matching copy (lParam 0) and leaves it queued, so the
    // removal loop below still sees all three copies.
    ASSERT_TRUE(PeekMessageA(&msg, frame, restore, restore, PM_NOREMOVE));
    EXPECT_EQ(msg.lParam, 0);
    int removed = 0;
    // The window and range filter takes frame's copies in the order they were posted (0, 1, 2). It
    // passes over the interleaved WM_USER + 51 messages and the copy posted to other.
    while (PeekMessageA(&msg, frame, restore, restore, PM_REMOVE)) {
        EXPECT_EQ(msg.lParam, removed);
        ++removed;
    }
    EXPECT_EQ(removed, 3);
    PostMessageA(frame, restore, 0, 100); // the one copy that stays pending
    std::vector<std::pair<UINT, LPARAM>> rest;
    // What is left comes out in posting order: frame's three WM_USER + 51 messages, then other's
    // restore (lParam 9), then the restore posted after the loop (lParam 100).
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        rest.emplace_back(msg.message, msg.lParam);
    const std::vector<std::pair<UINT, LPARAM>> expected = {
        {WM_USER + 51, 0}, {WM_USER + 51, 1}, {WM_USER + 51, 2}, {restore, 9}, {restore, 100}};
    EXPECT_EQ(rest, expected);
    DestroyWindow(frame);
    DestroyWindow(other);
}

TEST_F(MessageQueue, FiltersSelectWindowsAndThreadMessages) {
    const HWND frame = Recorder::Create("frame");
    const HWND child = Recorder::Create("child", WS_CHILD, frame, 1);
    const HWND other = Recorder::Create("other");
    PostMessageA(other, WM_USER, 0, 1);
    PostMessageA(child, WM_USER, 0, 2);
    PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 3);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, frame, 0, 0, PM_REMOVE)); // a window and its descendants
    EXPECT_EQ(msg.lParam, 2);
    // A window filter of -1 selects only thread messages, whose hwnd is null. It skips other's
    // message still in the queue.
    ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.lParam, 3);
    // Both matching messages have been taken, so a filter on frame finds nothing, although other's
    // message is still queued.
    EXPECT_FALSE(PeekMessageA(&msg, frame, 0, 0, PM_REMOVE));
    DestroyWindow(other); // its pending messages go with it
    // Destroying other dropped its one remaining message, so even an unfiltered peek comes back
    // empty.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // A filter on a destroyed window makes GetMessageA return -1 instead of blocking.
    EXPECT_EQ(GetMessageA(&msg, other, 0, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    DestroyWindow(frame);
}

TEST_F(MessageQueue, QuitComesAfterPostedMessagesWithItsExitCodeWhateverTheFilter) {
    PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0);
    PostQuitMessage(7);
    MSG msg;
    // The range WM_USER + 10 to WM_USER + 20 excludes both queued messages, yet the peek reports
    // WM_QUIT: a pending quit matches any filter.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 10, WM_USER + 20, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    // An unfiltered GetMessageA still returns the posted WM_USER first, because the quit waits
    // behind posted messages.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    // The quit makes GetMessageA return FALSE, with the exit code 7 in wParam. It is consumed, so
    // the next peek finds nothing.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, PostingChecksTheTargetAndTheQuota) {
    // No thread has the id 0x7ffffff0, so posting to it fails with ERROR_INVALID_THREAD_ID.
    EXPECT_FALSE(PostThreadMessageA(0x7ffffff0, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
    const HWND hwnd = Recorder::Create("full");
    int posted = 0;
    // The 20000 cap stops the loop if no quota applies. The expected quota is 10000 posts: the
    // 10001st fails with ERROR_NOT_ENOUGH_QUOTA.
    while (posted < 20000 && PostMessageA(hwnd, WM_USER, 0, posted))
        ++posted;
    EXPECT_EQ(posted, 10000);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
    // The high word says posted messages are present. The low word says they are new since the
    // last call, so the second call reports 0 in the low word.
    EXPECT_EQ(GetQueueStatus(QS_POSTMESSAGE),
              static_cast<DWORD>(MAKELONG(QS_POSTMESSAGE, QS_POSTMESSAGE)));
    EXPECT_EQ(GetQueueStatus(QS_POSTMESSAGE), static_cast<DWORD>(MAKELONG(0, QS_POSTMESSAGE)));
    DestroyWindow(hwnd);
    // Destroying the window drops all 10000 pending messages, and the queue status returns to
    // zero.
    EXPECT_EQ(GetQueueStatus(QS_POSTMESSAGE), 0u);
}

TEST_F(MessageQueue, SentMessagesNestWithinOneThread) {
    const HWND hwnd = Recorder::Create("nested");
    std::vector<std::string> trace;
    // The handler sends to itself with w + 1 until w reaches 3 and adds its own w on the way out:
    // 3 returns 0 + 3 = 3, 2 returns 3 + 2 = 5, and 1 returns 5 + 1 = 6. The trace shows each
    // nested call finishes before its outer call leaves.
    Recorder::On(WM_USER + 1, [&](HWND h, UINT, WPARAM w, LPARAM) -> LRESULT {
        trace.push_back("enter " + std::to_string(w));
        const LRESULT inner = w < 3 ? SendMessageA(h, WM_USER + 1, w + 1, 0) : 0;
        trace.push_back("leave " + std::to_string(w));
        return inner + static_cast<LRESULT>(w);
    });
    EXPECT_EQ(SendMessageA(hwnd, WM_USER + 1, 1, 0), 6);
    EXPECT_EQ(trace, (std::vector<std::string>{"enter 1", "enter 2", "enter 3", "leave 3",
                                               "leave 2", "leave 1"}));
    // Once every nested send has returned, this thread is no longer inside a sent message.
    EXPECT_FALSE(InSendMessage());
    DestroyWindow(hwnd);
}

TEST_F(MessageQueue, TwoThreadsSendingToEachOtherDoNotDeadlock) {
    const HWND mine = Recorder::Create("mine");
    std::atomic<HWND> theirs{nullptr};
    std::atomic<bool> go{false};
    std::atomic<int> theirResults{0};
    // Each handler sends back to the other thread while that thread still waits for its own
    // send; both must be served by the waiting threads.
    Recorder::On(WM_USER + 1, [&](HWND, UINT, WPARAM w, LPARAM) -> LRESULT {
        EXPECT_TRUE(InSendMessage());
        // This runs on the peer thread, for its window, while the main thread is blocked sending
        // to it. Its own send back to mine must be served by that blocked main thread. For input i
        // it returns i * 10 + 1.
        return SendMessageA(mine, WM_USER + 2, w, 0) + 1;
    });
    Recorder::On(WM_USER + 2, [&](HWND h, UINT, WPARAM w, LPARAM) -> LRESULT {
        // A send to mine yields w * 10. The peer's direct sends to mine therefore expect i * 10.
        return h == mine ? static_cast<LRESULT>(w) * 10 : static_cast<LRESULT>(w) * 100;
    });
    constexpr int kRounds = 200;
    std::thread peer([&] {
        theirs = Recorder::Create("theirs");
        // go is set only after theirs holds the window, so the main thread never sends to a null
        // handle.
        go = true;
        for (int i = 0; i < kRounds; ++i)
            if (SendMessageA(mine, WM_USER + 2, static_cast<WPARAM>(i), 0) == i * 10)
                ++theirResults;
        MSG msg;
        // The peer may finish its 200 sends first. This loop then keeps serving the main thread's
        // remaining sends until the WM_QUIT posted below ends it.
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
        DestroyWindow(theirs);
    });
    while (!go)
        std::this_thread::yield();
    int myResults = 0;
    for (int i = 0; i < kRounds; ++i)
        if (SendMessageA(theirs, WM_USER + 1, static_cast<WPARAM>(i), 0) == i * 10 + 1)
            ++myResults;
    // Posting WM_QUIT to the peer's thread makes its GetMessageA return 0, so the peer destroys
    // its window and exits.
    PostThreadMessageA(GetWindowThreadProcessId(theirs, nullptr), WM_QUIT, 0, 0);
    peer.join();
    EXPECT_EQ(myResults, kRounds);
    EXPECT_EQ(theirResults, kRounds);
    DestroyWindow(mine);
}

TEST_F(MessageQueue, BlockedSendGivesUpAfterItsTimeOut) {
    std::atomic<HWND> busy{nullptr};
    std::atomic<bool> release{false};
    std::thread owner([&] {
        busy = Recorder::Create("busy");
        // Until release is set, the owner never reads its queue, so a send to busy can only wait.
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5)); // never looks at its queue
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        DestroyWindow(busy);
    });
    while (busy == nullptr)
        std::this_thread::yield();
    DWORD_PTR result = 99;
    const auto start = std::chrono::steady_clock::now();
    // SMTO_BLOCK with 150 ms must fail with ERROR_TIMEOUT and overwrite result (set to 99
    // beforehand) with 0. The elapsed time must be at least the time-out and under three seconds.
    EXPECT_FALSE(SendMessageTimeoutA(busy, WM_USER + 3, 0, 0, SMTO_BLOCK, 150, &result));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    EXPECT_EQ(result, 0u);
    EXPECT_GE(waited, std::chrono::milliseconds(150));
    EXPECT_LT(waited, std::chrono::seconds(3));
    // The log is cleared before the owner drains its queue. The empty filter below then shows the
    // abandoned WM_USER + 3 never reached the handler.
    Recorder::ClearLog();
    release = true;
    owner.join();
    EXPECT_TRUE(Recorder::Filtered({WM_USER + 3}).empty()); // the given-up message is not run later
}

TEST_F(MessageQueue, ProcedureThatThrowsFailsItsSenderAndLeavesTheQueueUsable) {
    Recorder::On(WM_USER + 3, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        throw std::runtime_error("the handler gave up");
    });
    // The window belongs to this thread, so the throwing handler runs on the main thread, inside
    // whichever call here runs the sent message.
    const HWND hwnd = Recorder::Create("thrower");
    BOOL sent = TRUE;
    DWORD error = 0;
    std::thread sender([&] {
        DWORD_PTR result = 0;
        // The 5000 ms time-out is long enough that a failure here cannot come from the time-out
        // itself.
        sent = SendMessageTimeoutA(hwnd, WM_USER + 3, 0, 0, SMTO_NORMAL, 5000, &result);
        error = GetLastError();
    });
    AwaitSentMessage();
    MSG msg;
    // The exception leaves the call that ran the message, as it would leave a procedure.
    EXPECT_THROW(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE), std::runtime_error);
    sender.join();
    // The sender is released with a failure rather than left waiting, even though its message's
    // handler never returned.
    EXPECT_FALSE(sent);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE)); // not a time-out
    // The station is free again and this thread's queue works as before.
    ASSERT_TRUE(PostMessageA(hwnd, WM_USER + 1, 7, 0));
    ASSERT_TRUE(PeekMessageA(&msg, hwnd, WM_USER + 1, WM_USER + 1, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    DestroyWindow(hwnd);
}

TEST_F(MessageQueue, SendToAThreadThatEndsFailsInsteadOfHanging) {
    std::atomic<HWND> doomed{nullptr};
    std::atomic<bool> end{false};
    std::thread owner([&] {
        doomed = Recorder::Create("doomed");
        while (!end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (doomed == nullptr)
        std::this_thread::yield();
    std::thread ender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        end = true;
    });
    // Clearing the last error first makes sure the error checked below comes from the failing
    // send.
    SetLastError(0);
    // The owner never pumps its queue, so the send can only end when the owner thread exits, about
    // 50 ms later when ender sets end. It must then return 0 with ERROR_INVALID_WINDOW_HANDLE
    // instead of hanging.
    EXPECT_EQ(SendMessageA(doomed, WM_USER + 3, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    owner.join();
    ender.join();
    EXPECT_FALSE(IsWindow(doomed)); // the thread's windows went with it
}

} // namespace
