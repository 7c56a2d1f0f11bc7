// The pointer as a display reports it: the window the message goes to (the capture window, or
// the enabled window under the pointer), double-clicks and the wheel.
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include <thread>

using krd::test::Recorder;

namespace {

/// The mouse message the delivery left in the queue: window, message, point.
struct Queued {
    // The fields stay null and zero when no mouse message was waiting, so tests can check that
    // nothing was queued.
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    POINT point{};
};

Queued TakeMouseMessage() {
    MSG msg{};
    Queued queued;
    // Takes only messages in the mouse range, oldest first, and leaves other messages queued.
    if (PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        queued.hwnd = msg.hwnd;
        queued.message = msg.message;
        queued.wParam = msg.wParam;
        // Casting each half of lParam to short keeps the sign, so points left of or above the
        // window, such as y = -40 under capture, come out negative.
        queued.point =
            POINT{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
    }
    return queued;
}

/// A class that asks for double-clicks.
const char* DoubleClickClass() {
    // The function-local static registers the class once per process. If registration fails, the
    // function returns null and the CreateWindowExA calls that use it fail.
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "Doppelklick";
        return RegisterClassA(&wc) != 0;
    }();
    return registered ? "Doppelklick" : nullptr;
}

/// A frame at (100, 100) with a client area from (100, 100) and two children: one that takes
/// double-clicks at client (10, 10) to (110, 60), one that does not at (10, 70) to (110, 120).
class Pointer : public ::testing::Test {
protected:
    // In screen terms, m_double covers (110, 110) to (210, 160), and m_plain covers (110, 170) to
    // (210, 220). The screen points the tests deliver are placed against these rectangles.
    void SetUp() override {
        m_frame =
            Recorder::Create("Rahmen", WS_POPUP | WS_VISIBLE, nullptr, 0, RECT{100, 100, 400, 300});
        m_double = CreateWindowExA(0, DoubleClickClass(), "", WS_CHILD | WS_VISIBLE, 10, 10, 100,
                                   50, m_frame, nullptr, nullptr, nullptr);
        m_plain =
            Recorder::Create("einfach", WS_CHILD | WS_VISIBLE, m_frame, 2, RECT{10, 70, 110, 120});
    }
    void TearDown() override {
        // Releasing the capture before destroying the frame keeps a capture set by one test out of
        // the next.
        ReleaseCapture();
        DestroyWindow(m_frame);
    }
    HWND m_frame = nullptr, m_double = nullptr, m_plain = nullptr;
};

TEST_F(Pointer, MessagesGoToTheWindowUnderThePointerInItsClientCoordinates) {
    using krd::ui::DeliverPointerInput;
    // Screen (125, 130) falls in m_double, whose client origin is screen (110, 110), which gives
    // (15, 20). Screen (300, 250) is in no child, so it goes to the frame at client x 300 - 100 =
    // 200.
    EXPECT_EQ(DeliverPointerInput(m_frame, POINT{125, 130}, WM_MOUSEMOVE, 0, 1000), m_double);
    const Queued move = TakeMouseMessage();
    EXPECT_EQ(move.hwnd, m_double);
    EXPECT_EQ(move.message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(move.point.x, 15);
    EXPECT_EQ(move.point.y, 20);
    EXPECT_EQ(DeliverPointerInput(m_frame, POINT{300, 250}, WM_LBUTTONDOWN, MK_LBUTTON, 1000),
              m_frame);
    EXPECT_EQ(TakeMouseMessage().point.x, 200);
    EnableWindow(m_plain, FALSE);
    // Screen (120, 180) is over the disabled m_plain. Delivery returns null and queues nothing,
    // rather than falling through to the frame.
    EXPECT_EQ(DeliverPointerInput(m_frame, POINT{120, 180}, WM_LBUTTONDOWN, MK_LBUTTON, 1000),
              nullptr)
        << "a disabled window gets no mouse messages";
    EXPECT_EQ(TakeMouseMessage().hwnd, nullptr);
}

TEST_F(Pointer, CaptureTakesThePointerWhereverItIs) {
    Recorder::ClearLog();
    // SetCapture returns the window that held the capture before, which is none at this point.
    EXPECT_EQ(SetCapture(m_plain), nullptr);
    EXPECT_EQ(GetCapture(), m_plain);
    // Over the other child and outside the frame: still the capture window, in its coordinates.
    EXPECT_EQ(krd::ui::DeliverPointerInput(m_frame, POINT{125, 130}, WM_MOUSEMOVE, 0, 1), m_plain);
    const Queued over = TakeMouseMessage();
    EXPECT_EQ(over.point.x, 15);
    EXPECT_EQ(over.point.y, -40);
    EXPECT_EQ(krd::ui::DeliverPointerInput(m_frame, POINT{50, 40}, WM_LBUTTONUP, 0, 2), m_plain);
    TakeMouseMessage();

    // Moving the capture to the frame returns m_plain and sends it WM_CAPTURECHANGED.
    // ReleaseCapture then sends the frame its own.
    EXPECT_EQ(SetCapture(m_frame), m_plain);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    const auto changes = Recorder::Filtered({WM_CAPTURECHANGED});
    ASSERT_EQ(changes.size(), 2u) << "each window that loses the capture is told";
    EXPECT_EQ(changes[0].first, m_plain);
    EXPECT_EQ(changes[1].first, m_frame);

    SetCapture(m_plain);
    DestroyWindow(m_plain);
    EXPECT_EQ(GetCapture(), nullptr) << "a destroyed window holds no capture";

    HWND fromOtherThread = nullptr;
    // m_frame belongs to the main thread, so SetCapture from another thread returns null and sets
    // no capture.
    std::thread([&] { fromOtherThread = SetCapture(m_frame); }).join();
    EXPECT_EQ(fromOtherThread, nullptr);
    EXPECT_EQ(GetCapture(), nullptr) << "a window of another thread cannot be captured";
}

TEST_F(Pointer, SecondPressSoonAndNearIsADoubleClickWhereTheClassWantsIt) {
    // Each case gives a first press and then a second one after delay. A second left press 300 ms
    // later and one pixel away becomes a double-click. At 501 ms, or three pixels away, it stays a
    // plain press.
    struct Case {
        const char* what;
        POINT second;
        UINT secondMessage;
        DWORD delay;
        UINT result;
    } cases[] = {
        {"double-click", {126, 131}, WM_LBUTTONDOWN, 300, WM_LBUTTONDBLCLK},
        {"right button", {125, 130}, WM_RBUTTONDOWN, 100, WM_RBUTTONDOWN},
        {"too late", {125, 130}, WM_LBUTTONDOWN, 501, WM_LBUTTONDOWN},
        {"too far", {128, 130}, WM_LBUTTONDOWN, 100, WM_LBUTTONDOWN},
        {"class without double-clicks", {125, 180}, WM_LBUTTONDOWN, 100, WM_LBUTTONDOWN},
    };
    DWORD time = 10000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case whose second point is at y > 170 starts both presses over m_plain, whose class
        // does not ask for double-clicks. In the right-button case the first press is a left
        // press, so the right press cannot pair with it.
        const POINT first = c.second.y > 170 ? POINT{125, 180} : POINT{125, 130};
        // Each case starts 5000 ms after the previous one, so its first press cannot pair with a
        // press left over from the last case.
        time += 5000;
        krd::ui::DeliverPointerInput(
            m_frame, first, c.secondMessage == WM_RBUTTONDOWN ? WM_LBUTTONDOWN : c.secondMessage,
            MK_LBUTTON, time);
        TakeMouseMessage();
        krd::ui::DeliverPointerInput(m_frame, c.second, c.secondMessage, MK_LBUTTON,
                                     time + c.delay);
        EXPECT_EQ(TakeMouseMessage().message, c.result);
    }
    // A third press after a double-click starts a new series.
    krd::ui::DeliverPointerInput(m_frame, POINT{125, 130}, WM_LBUTTONDOWN, MK_LBUTTON, 90000);
    krd::ui::DeliverPointerInput(m_frame, POINT{125, 130}, WM_LBUTTONDOWN, MK_LBUTTON, 90100);
    krd::ui::DeliverPointerInput(m_frame, POINT{125, 130}, WM_LBUTTONDOWN, MK_LBUTTON, 90200);
    EXPECT_EQ(TakeMouseMessage().message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(TakeMouseMessage().message, static_cast<UINT>(WM_LBUTTONDBLCLK));
    EXPECT_EQ(TakeMouseMessage().message, static_cast<UINT>(WM_LBUTTONDOWN));
}

TEST_F(Pointer, WheelGoesToTheWindowUnderThePointerWithScreenCoordinates) {
    // The wheel goes to m_plain, the window under the pointer. The point stays in screen
    // coordinates (125, 180), the delta is in wParam's high word and the key state in its low
    // word.
    EXPECT_EQ(krd::ui::DeliverWheelInput(m_frame, POINT{125, 180}, MK_CONTROL, -WHEEL_DELTA, false),
              m_plain);
    const Queued wheel = TakeMouseMessage();
    EXPECT_EQ(wheel.message, static_cast<UINT>(WM_MOUSEWHEEL));
    EXPECT_EQ(static_cast<short>(HIWORD(wheel.wParam)), -WHEEL_DELTA);
    EXPECT_EQ(LOWORD(wheel.wParam), static_cast<WORD>(MK_CONTROL));
    EXPECT_EQ(wheel.point.x, 125);
    EXPECT_EQ(wheel.point.y, 180);
    // The last argument chooses the horizontal wheel message.
    krd::ui::DeliverWheelInput(m_frame, POINT{125, 130}, 0, WHEEL_DELTA, true);
    EXPECT_EQ(TakeMouseMessage().message, static_cast<UINT>(WM_MOUSEHWHEEL));
}

} // namespace
