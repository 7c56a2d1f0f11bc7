// Window and thread timers: WM_TIMER, timer functions, restarting, killing and coalescing.
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

using krd::test::Recorder;

namespace {

// Removes and counts every queued message of that number for the thread, for any window. For
// WM_TIMER this also takes timer messages that are due.
int CountPending(UINT message) {
    MSG msg;
    int count = 0;
    while (PeekMessageA(&msg, nullptr, message, message, PM_REMOVE))
        ++count;
    return count;
}

TEST(Timers, WindowTimerTicksUntilKilled) {
    const HWND hwnd = Recorder::Create("timer");
    Recorder::ClearLog();
    // With a window, SetTimer returns the id it was given.
    ASSERT_EQ(SetTimer(hwnd, 1000, 20, nullptr), 1000u);
    MSG msg;
    int ticks = 0;
    const auto start = std::chrono::steady_clock::now();
    // Dispatching routes each WM_TIMER to Recorder::Proc, which logs it. The loop ends after the
    // third tick.
    while (ticks < 3 && GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER) {
            EXPECT_EQ(msg.hwnd, hwnd);
            EXPECT_EQ(msg.wParam, 1000u);
            ++ticks;
        }
        DispatchMessageA(&msg);
    }
    // Three 20 ms periods cannot pass in less than 60 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
    EXPECT_EQ(Recorder::Filtered({WM_TIMER}).size(), 3u);
    EXPECT_TRUE(KillTimer(hwnd, 1000));
    // Waiting two periods after the kill shows that no tick comes any more.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(CountPending(WM_TIMER), 0);
    // A second kill fails because the timer no longer exists.
    EXPECT_FALSE(KillTimer(hwnd, 1000));
    DestroyWindow(hwnd);
}

TEST(Timers, MissedPeriodsGiveOneMessageAndPostedMessagesComeFirst) {
    const HWND hwnd = Recorder::Create("timer");
    SetTimer(hwnd, 1, 10, nullptr);
    // Eight periods pass unread, yet only one WM_TIMER is waiting. The WM_USER posted later is
    // still returned before it.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    PostMessageA(hwnd, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(CountPending(WM_TIMER), 1);
    // Restarting with a long period pushes the next tick out.
    SetTimer(hwnd, 1, 60000, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(CountPending(WM_TIMER), 0);
    DestroyWindow(hwnd); // takes its timers along
    // The timer went with the window, so killing it fails.
    EXPECT_FALSE(KillTimer(hwnd, 1));
}

TEST(Timers, EarliestOverdueTimerComesFirstAndOnlyRemovingRestartsIt) {
    const HWND hwnd = Recorder::Create("timer");
    // The later timer is set first, so that neither the first in the list nor the latest due
    // is the right answer.
    SetTimer(hwnd, 1, 150, nullptr);
    SetTimer(hwnd, 2, 100, nullptr);
    // After 200 ms both timers are overdue: timer 2 since 100 ms, timer 1 since 150 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    MSG msg;
    for (const char* step : {"first look", "second look"}) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
        EXPECT_EQ(msg.wParam, 2u); // a look leaves the timer due
    }
    // Removing timer 2's message restarts its 100 ms period, so timer 1 comes next. After that
    // neither is due.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    DestroyWindow(hwnd);
}

TEST(Timers, ThreadTimerCallsItsFunctionThroughDispatch) {
    // Statics are used because the lambda must capture nothing to convert to a TIMERPROC pointer,
    // and such a lambda can only reach static data.
    static int calls;
    static UINT_PTR seenId;
    calls = 0;
    // With no window the id argument is ignored and SetTimer returns a new id.
    const UINT_PTR id = SetTimer(nullptr, 0, 10, [](HWND, UINT message, UINT_PTR timer, DWORD) {
        EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
        seenId = timer;
        ++calls;
    });
    ASSERT_NE(id, 0u);
    // A thread timer without a function delivers plain WM_TIMER messages instead.
    const UINT_PTR plain = SetTimer(nullptr, 0, 10, nullptr);
    EXPECT_NE(plain, id); // each thread timer gets its own id
    MSG msg;
    while (calls < 2 && GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // Messages of a timer with a function carry it in lParam and no window. DispatchMessageA
        // then calls the function.
        if (msg.message == WM_TIMER && msg.lParam != 0) {
            EXPECT_EQ(msg.hwnd, nullptr);
        }
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(seenId, id);
    EXPECT_TRUE(KillTimer(nullptr, id));
    // Thread timers are killed with a null window and the ids SetTimer returned.
    EXPECT_TRUE(KillTimer(nullptr, plain));
}

TEST(Timers, OnlyTheOwningThreadSetsAWindowTimer) {
    const HWND hwnd = Recorder::Create("timer");
    UINT_PTR result = 1;
    DWORD error = 0;
    // The worker is joined before the checks so that result and error are final.
    std::thread([&] {
        result = SetTimer(hwnd, 1, 10, nullptr);
        error = GetLastError();
    }).join();
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    DestroyWindow(hwnd);
}

TEST(Timers, WaitingForOtherMessagesIgnoresDueTimers) {
    const HWND hwnd = Recorder::Create("timer");
    SetTimer(hwnd, 1, 10, nullptr);
    // The timer is already due before the filtered wait begins.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::thread poster([hwnd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        PostMessageA(hwnd, WM_USER + 9, 0, 0);
    });
    // The due timer is outside the range: the thread sleeps until the posted message arrives
    // instead of spinning over the timer it may not take.
    const std::clock_t cpuBefore = std::clock();
    MSG msg;
    // The filter admits only WM_USER + 9, which arrives after about 300 ms.
    ASSERT_EQ(GetMessageA(&msg, nullptr, WM_USER + 9, WM_USER + 9), TRUE);
    const double cpuSeconds = static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    poster.join();
    // std::clock counts CPU time, so well under 0.05 s over a 300 ms wait means the thread slept
    // rather than polled.
    EXPECT_LT(cpuSeconds, 0.05);
    // The due timer was left untouched by the wait, and it still yields exactly one message.
    EXPECT_EQ(CountPending(WM_TIMER), 1);
    DestroyWindow(hwnd);
}

} // namespace
