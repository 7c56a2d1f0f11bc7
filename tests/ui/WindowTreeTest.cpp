// Window creation, destruction order, the window tree and window properties.
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include <thread>

using krd::test::Recorder;

namespace {

// Fixture that clears the Recorder's log before each test, so that Filtered and Log return only
// messages caused by that test.
class WindowTree : public ::testing::Test {
protected:
    void SetUp() override { Recorder::ClearLog(); }
};

// Reads at most 63 characters plus the terminator, and builds the string from the count
// GetWindowTextA returns, so a longer title comes back cut to 63 characters.
std::string TextOf(HWND hwnd) {
    char buffer[64];
    const int length = GetWindowTextA(hwnd, buffer, sizeof buffer);
    return std::string(buffer, static_cast<size_t>(length));
}

TEST_F(WindowTree, CreationSendsNcCreateAndCreateWithTheCreationData) {
    Recorder::ClassName();
    int data = 42;
    const void* seenNc = nullptr;
    const void* seenCreate = nullptr;
    // The handler forwards to DefWindowProcA so that creation goes on; the next test shows that
    // replying FALSE here refuses the window.
    Recorder::On(WM_NCCREATE, [&](HWND h, UINT m, WPARAM w, LPARAM l) {
        seenNc = reinterpret_cast<const CREATESTRUCTA*>(l)->lpCreateParams;
        return DefWindowProcA(h, m, w, l);
    });
    // Replying 0 lets creation continue; the next test shows that replying -1 ends it with a null
    // handle.
    Recorder::On(WM_CREATE, [&](HWND, UINT, WPARAM, LPARAM l) -> LRESULT {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(l);
        seenCreate = create->lpCreateParams;
        EXPECT_STREQ(create->lpszName, "Hauptfenster");
        EXPECT_EQ(create->cx, 300);
        return 0;
    });
    // The class is asked for as "recorder" although it is registered as "Recorder": class lookup
    // ignores case, and GetClassNameA reports the registered spelling.
    const HWND hwnd = CreateWindowExA(0, "recorder", "Hauptfenster", WS_OVERLAPPEDWINDOW, 5, 6, 300,
                                      200, nullptr, nullptr, nullptr, &data);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(seenNc, &data);
    EXPECT_EQ(seenCreate, &data);
    EXPECT_EQ(TextOf(hwnd), "Hauptfenster");
    // Filtered yields (window, message) pairs in arrival order; WM_MOVE is included so the size
    // check proves that nothing else of these four arrived, though its place at index 3 is not
    // checked.
    const auto order = Recorder::Filtered({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE});
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0].second, static_cast<UINT>(WM_NCCREATE));
    EXPECT_EQ(order[1].second, static_cast<UINT>(WM_CREATE));
    EXPECT_EQ(order[2].second, static_cast<UINT>(WM_SIZE));
    char name[32];
    // 8 is the length of "Recorder" without the terminator.
    EXPECT_EQ(GetClassNameA(hwnd, name, sizeof name), 8);
    EXPECT_STREQ(name, "Recorder"); // the spelling of the registration, whatever was asked
    EXPECT_TRUE(DestroyWindow(hwnd));
    // The handlers capture locals of this test by reference, so they are removed before those
    // locals go out of scope.
    Recorder::On(WM_NCCREATE, nullptr);
    Recorder::On(WM_CREATE, nullptr);
}

TEST_F(WindowTree, RefusedCreationDestroysTheWindowAndReturnsNull) {
    struct Case {
        UINT message;
        LRESULT reply;
    };
    // One case per refusal: FALSE from WM_NCCREATE and -1 from WM_CREATE.
    for (const Case c : {Case{WM_NCCREATE, FALSE}, Case{WM_CREATE, -1}}) {
        Recorder::ClearLog();
        Recorder::On(c.message, [&](HWND, UINT, WPARAM, LPARAM) { return c.reply; });
        EXPECT_EQ(Recorder::Create("x"), nullptr) << c.message;
        Recorder::On(c.message, nullptr);
        // The refused window gets exactly one WM_NCDESTROY, and afterwards its handle no longer
        // names a window.
        const auto log = Recorder::Filtered({WM_NCDESTROY});
        ASSERT_EQ(log.size(), 1u) << c.message;
        EXPECT_FALSE(IsWindow(log[0].first)) << c.message;
    }
}

TEST_F(WindowTree, BadCreationRequestsFailWithTheirErrors) {
    Recorder::ClassName();
    struct Case {
        const char* className;
        DWORD style;
        HWND parent;
        DWORD error;
    };
    // Builds a handle value from the current process id and a fixed low part; the third case
    // expects CreateWindowExA to reject it as a parent with ERROR_INVALID_WINDOW_HANDLE.
    const HWND gone = reinterpret_cast<HWND>(
        (static_cast<std::uintptr_t>(GetCurrentProcessId()) << 32) | 0x7ffffff0);
    for (const Case c : {Case{"NoSuchClass", WS_OVERLAPPED, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
                         Case{"Recorder", WS_CHILD, nullptr, ERROR_TLW_WITH_WSCHILD},
                         Case{"Recorder", WS_CHILD, gone, ERROR_INVALID_WINDOW_HANDLE}}) {
        // Clears the last error first, so a value left by an earlier call cannot satisfy the check
        // below.
        SetLastError(0);
        EXPECT_EQ(CreateWindowExA(0, c.className, "", c.style, 0, 0, 10, 10, c.parent, nullptr,
                                  nullptr, nullptr),
                  nullptr);
        EXPECT_EQ(GetLastError(), c.error) << c.className << " " << c.style;
    }
    WNDCLASSA twice{};
    twice.lpfnWndProc = DefWindowProcA;
    twice.lpszClassName = "RECORDER";
    // "RECORDER" differs from the registered "Recorder" only in case, and class names compare
    // without case, so it counts as a second registration.
    EXPECT_EQ(RegisterClassA(&twice), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
}

TEST_F(WindowTree, DestroyGoesDownWithDestroyAndBackUpWithNcDestroy) {
    const HWND frame = Recorder::Create("frame");
    const HWND pane = Recorder::Create("pane", WS_CHILD | WS_VISIBLE, frame, 1);
    const HWND button = Recorder::Create("button", WS_CHILD, pane, 2);
    const HWND status = Recorder::Create("status", WS_CHILD, frame, 3);
    // A WS_POPUP created with frame as its parent becomes a window owned by frame, not one of its
    // children.
    const HWND popup = Recorder::Create("owned", WS_POPUP, frame);
    bool aliveDuringDestroy = false;
    // The handler checks, while button hears WM_DESTROY, that both button and its top-level
    // ancestor still exist.
    Recorder::On(WM_DESTROY, [&](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
        if (h == button)
            aliveDuringDestroy = IsWindow(button) && IsWindow(frame);
        return 0;
    });
    Recorder::ClearLog();
    ASSERT_TRUE(DestroyWindow(frame));
    Recorder::On(WM_DESTROY, nullptr);
    // Owned windows go first and completely; then WM_DESTROY runs parent before child (frame,
    // pane, button, status), and WM_NCDESTROY runs child before parent (button, pane, status,
    // frame).
    const std::vector<std::pair<HWND, UINT>> expected = {
        {popup, WM_DESTROY},    {popup, WM_NCDESTROY}, {frame, WM_DESTROY},    {pane, WM_DESTROY},
        {button, WM_DESTROY},   {status, WM_DESTROY},  {button, WM_NCDESTROY}, {pane, WM_NCDESTROY},
        {status, WM_NCDESTROY}, {frame, WM_NCDESTROY}};
    EXPECT_EQ(Recorder::Filtered({WM_DESTROY, WM_NCDESTROY}), expected);
    EXPECT_TRUE(aliveDuringDestroy);
    for (HWND hwnd : {frame, pane, button, status, popup})
        EXPECT_FALSE(IsWindow(hwnd));
    // Destroying the already destroyed frame fails and sets ERROR_INVALID_WINDOW_HANDLE.
    EXPECT_FALSE(DestroyWindow(frame));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowTree, OnlyTheOwningThreadDestroysAWindow) {
    const HWND hwnd = Recorder::Create("mine");
    BOOL destroyed = TRUE;
    DWORD error = 0;
    // The other thread is joined before the checks, so destroyed and error are read only after it
    // wrote them.
    std::thread([&] {
        destroyed = DestroyWindow(hwnd);
        error = GetLastError();
    }).join();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(IsWindow(hwnd));
    // Cleans up on the creating thread, where the test expects destruction to succeed.
    DestroyWindow(hwnd);
}

TEST_F(WindowTree, RelativesIdsAndEnumeration) {
    const HWND frame = Recorder::Create("frame");
    const HWND first = Recorder::Create("first", WS_CHILD, frame, 100);
    const HWND second = Recorder::Create("second", WS_CHILD, frame, 200);
    const HWND inner = Recorder::Create("inner", WS_CHILD, first, 300);
    // inner is a child window, so the popup's owner becomes its top-level ancestor frame, as the
    // next two checks expect.
    const HWND owned = Recorder::Create("owned", WS_POPUP, inner);
    // A child of the desktop window still counts as top-level: EnumWindows below lists it.
    const HWND monitor = Recorder::Create("monitor", WS_CHILD, GetDesktopWindow(), 1000);

    EXPECT_EQ(GetParent(first), frame);
    EXPECT_EQ(GetParent(frame), nullptr);
    EXPECT_EQ(GetParent(owned), frame); // a popup's owner is always a top-level window
    EXPECT_EQ(GetWindow(owned, GW_OWNER), frame);
    EXPECT_EQ(GetParent(monitor), GetDesktopWindow());
    // Siblings follow creation order: first is the top child and second comes after it.
    EXPECT_EQ(GetWindow(frame, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetAncestor(inner, GA_ROOT), frame);
    EXPECT_TRUE(IsChild(frame, inner));
    EXPECT_FALSE(IsChild(inner, frame));
    EXPECT_EQ(GetDlgItem(frame, 200), second);
    EXPECT_EQ(GetDlgItem(frame, 300), nullptr); // only direct children
    EXPECT_EQ(GetDlgCtrlID(inner), 300);
    // A top-level window has no control id, so GetDlgCtrlID returns 0.
    EXPECT_EQ(GetDlgCtrlID(frame), 0);

    std::vector<HWND> children;
    EnumChildWindows(
        frame,
        [](HWND h, LPARAM l) {
            reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    // Enumeration is depth-first, so inner comes right after its parent first and before second;
    // the owned popup is not a child and is left out.
    EXPECT_EQ(children, (std::vector<HWND>{first, inner, second}));

    std::vector<HWND> topLevel;
    EnumWindows(
        [](HWND h, LPARAM l) {
            reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&topLevel));
    // Newest on top; below them the library's own monitoring window, made at its load.
    ASSERT_EQ(topLevel.size(), 4u);
    char className[64] = "";
    GetClassNameA(topLevel.back(), className, sizeof className);
    EXPECT_STREQ(className, "CProgrammAenderungUeberwachungWnd");
    topLevel.pop_back();
    EXPECT_EQ(topLevel, (std::vector<HWND>{monitor, owned, frame}));

    DWORD process = 0;
    EXPECT_EQ(GetWindowThreadProcessId(inner, &process), GetCurrentThreadId());
    EXPECT_EQ(process, GetCurrentProcessId());
    // monitor is a child of the desktop, so it must be destroyed on its own; destroying frame
    // takes first, second, inner and the owned popup with it.
    DestroyWindow(monitor);
    DestroyWindow(frame);
}

TEST_F(WindowTree, WindowValuesAndTheirIndexChecks) {
    const HWND hwnd = Recorder::Create("values", WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)),
              static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    // The user data starts at 0, and SetWindowLongPtrA returns that previous value.
    EXPECT_EQ(SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0x123456789ab), 0);
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_USERDATA), 0x123456789ab);
    // Worked value: the low 32 bits of 0x123456789ab are 0x456789ab.
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_USERDATA), static_cast<LONG>(0x456789ab)); // 32-bit view
    // The window procedure does not fit into 32 bits: only the LongPtr form reaches it.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongA(hwnd, GWLP_WNDPROC), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    const auto original = GetWindowLongPtrA(hwnd, GWLP_WNDPROC);
    EXPECT_NE(original, 0);
    // The subclass has to be a plain function pointer, so it is a lambda without captures and
    // reports through this static, which is reset for each run.
    static HWND subclassed;
    subclassed = nullptr;
    const WNDPROC subclass = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_USER + 7)
            subclassed = h;
        return DefWindowProcA(h, m, w, l);
    };
    // Setting GWLP_WNDPROC returns the procedure it replaces, which must be the one read just
    // before.
    EXPECT_EQ(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass)),
              original);
    // SendMessageA calls the new procedure before returning, so subclassed is already set when the
    // next line checks it.
    SendMessageA(hwnd, WM_USER + 7, 0, 0);
    EXPECT_EQ(subclassed, hwnd);
    EXPECT_EQ(GetWindowLongA(hwnd, 0), 0); // no extra bytes in this class
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));

    char small[4];
    EXPECT_TRUE(SetWindowTextA(hwnd, "Dachplanung \xE4"));
    // "Dachplanung" has 11 characters, then a space and one byte for \xE4, which gives 13.
    EXPECT_EQ(GetWindowTextLengthA(hwnd), 13);
    // A 4-byte buffer takes 3 characters and the terminator, and the return value counts only the
    // characters.
    EXPECT_EQ(GetWindowTextA(hwnd, small, sizeof small), 3);
    EXPECT_STREQ(small, "Dac");
    DestroyWindow(hwnd);
}

TEST_F(WindowTree, GeometryOfFramesAndChildren) {
    // The window is 400 by 300 at (100, 50), so its window rectangle ends at right 500 and bottom
    // 350.
    const HWND frame =
        Recorder::Create("frame", WS_OVERLAPPEDWINDOW, nullptr, 0, RECT{100, 50, 500, 350});
    const HWND child = Recorder::Create("child", WS_CHILD, frame, 1, RECT{10, 20, 110, 70});
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(frame, &rect));
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.bottom, 350);
    RECT client{};
    ASSERT_TRUE(GetClientRect(frame, &client));
    EXPECT_EQ(client.left, 0);
    EXPECT_LT(client.right, 400); // the frame takes its part
    EXPECT_LT(client.bottom, 300 - GetSystemMetrics(SM_CYCAPTION) + 1);
    POINT origin{0, 0};
    // The screen position of the frame's client origin, used as the base for the child's offset of
    // (10, 20).
    ClientToScreen(frame, &origin);
    GetWindowRect(child, &rect);
    EXPECT_EQ(rect.left, origin.x + 10);
    EXPECT_EQ(rect.top, origin.y + 20);
    POINT point{rect.left, rect.top};
    // The child's top-left corner on screen converts back to (0, 0) in its own client coordinates.
    ScreenToClient(child, &point);
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 0);

    Recorder::ClearLog();
    ASSERT_TRUE(MoveWindow(child, 0, 0, 50, 40, TRUE));
    const auto log = Recorder::Log();
    const auto size =
        std::find_if(log.begin(), log.end(), [](const auto& r) { return r.message == WM_SIZE; });
    ASSERT_NE(size, log.end());
    // The child has no border, so its client size equals the 50 by 40 given to MoveWindow, and it
    // is packed width low and height high.
    EXPECT_EQ(size->lParam, MAKELPARAM(50, 40));

    ShowWindow(frame, SW_SHOWMAXIMIZED);
    GetWindowRect(frame, &rect);
    // When maximized, the frame is as wide as the screen.
    EXPECT_EQ(rect.right - rect.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_TRUE(IsZoomed(frame));
    ShowWindow(frame, SW_RESTORE);
    GetWindowRect(frame, &rect);
    // SW_RESTORE brings back the rectangle from before the maximize.
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.right, 500);
    DestroyWindow(frame);
}

TEST_F(WindowTree, VisibilityEnabledStateAndFocus) {
    const HWND frame = Recorder::Create("frame");
    const HWND child = Recorder::Create("child", WS_CHILD | WS_VISIBLE, frame, 1);
    EXPECT_FALSE(IsWindowVisible(child)); // its parent is hidden
    // ShowWindow returns the earlier visibility, FALSE because the frame was hidden.
    EXPECT_FALSE(ShowWindow(frame, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(child));
    // Showing a hidden top-level window also makes it the active window.
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_TRUE(ShowWindow(frame, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(frame));

    EXPECT_EQ(SetFocus(child), nullptr);
    EXPECT_EQ(GetFocus(), child);
    Recorder::ClearLog();
    // EnableWindow returns nonzero only if the window was disabled before, so FALSE here means
    // frame was enabled.
    EXPECT_FALSE(EnableWindow(frame, FALSE));
    EXPECT_FALSE(IsWindowEnabled(frame));
    EXPECT_EQ(GetFocus(), nullptr);               // a disabled window keeps no focus below it
    EXPECT_TRUE(EnableWindow(frame, FALSE) != 0); // was disabled already
    // The second call changes nothing, so only one WM_ENABLE is sent.
    EXPECT_EQ(Recorder::Filtered({WM_ENABLE}).size(), 1u);
    // A window below a disabled window cannot take the focus: SetFocus returns null and sets
    // ERROR_ACCESS_DENIED.
    EXPECT_EQ(SetFocus(child), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EnableWindow(frame, TRUE);
    DestroyWindow(frame);
}

} // namespace
