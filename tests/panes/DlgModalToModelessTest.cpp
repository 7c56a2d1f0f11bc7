// DlgModalToModelessTest.cpp: a modal dialog in a user-interface thread of its own: the caller
// returns at once and keeps serving messages, the thread ends with the dialog and the thread
// object deletes itself.
#include <krd/panes.h>
#include <krd/platform/system/ThreadIds.h>
#include <krd/platform/ui.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr UINT kDialogUp = WM_APP + 1;

/// Tells the caller's window, by a message sent across the threads, that it is up: the
/// dialog's start waits until the caller's thread serves its messages.
class CInfoDialog : public CDialog {
public:
    explicit CInfoDialog(HWND caller) : CDialog("HINWEIS"), m_caller(caller) {}

    std::atomic<DWORD> thread{0};
    std::atomic<INT_PTR> result{0};

    INT_PTR DoModal() override {
        thread = GetCurrentThreadId();
        result = CDialog::DoModal();
        return result;
    }

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        ::SendMessageA(m_caller, kDialogUp, 0, reinterpret_cast<LPARAM>(m_hWnd));
        return TRUE;
    }

private:
    HWND m_caller;
};

/// Notes its end and whether the dialog was let go of first.
class CWatchedThread : public CDlgModalToModeless {
public:
    CWatchedThread(std::atomic<int>& deleted, std::atomic<bool>& dialogCleared)
        : m_deleted(deleted), m_dialogCleared(dialogCleared) {}
    ~CWatchedThread() override {
        m_dialogCleared = m_pDialog == nullptr;
        ++m_deleted;
    }

private:
    std::atomic<int>& m_deleted;
    std::atomic<bool>& m_dialogCleared;
};

/// The caller's window: remembers the dialog that reported in.
HWND gReportedDialog = nullptr;

LRESULT CALLBACK CallerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kDialogUp) {
        gReportedDialog = reinterpret_cast<HWND>(lParam);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND MakeCallerWindow() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = CallerProc;
    windowClass.lpszClassName = "KrdPanesCaller";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "KrdPanesCaller", "Hauptfenster", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                           0, 300, 200, nullptr, nullptr, nullptr, nullptr);
}

/// Serves the calling thread's messages until the condition holds or ten seconds have passed.
template <class Condition> bool ServeMessagesUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        MSG msg{};
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(DlgModalToModeless, DialogRunsModalInItsThreadWhileTheCallerServesMessages) {
    const HWND caller = MakeCallerWindow();
    ASSERT_NE(caller, nullptr);
    CInfoDialog dialog(caller);
    std::atomic<int> deleted{0};
    std::atomic<bool> dialogCleared{false};
    auto* runner = new CWatchedThread(deleted, dialogCleared);
    runner->DoDialog(&dialog);
    // The dialog's start waits for this thread: DoDialog came back before it was up.
    EXPECT_EQ(gReportedDialog, nullptr);
    ASSERT_TRUE(ServeMessagesUntil([] { return gReportedDialog != nullptr; }));
    const HWND hwnd = gReportedDialog;
    EXPECT_NE(dialog.thread.load(), GetCurrentThreadId());
    EXPECT_EQ(GetWindowThreadProcessId(hwnd, nullptr), dialog.thread.load());
    // Modal in its own thread only: the caller's window stays enabled and usable.
    EXPECT_TRUE(IsWindowEnabled(caller));
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), nullptr);
    EXPECT_EQ(deleted.load(), 0);

    PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(ServeMessagesUntil([&] { return deleted.load() == 1; }));
    EXPECT_EQ(dialog.result.load(), IDOK);
    EXPECT_TRUE(dialogCleared.load());
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    DestroyWindow(caller);
}

TEST(DlgModalToModeless, WithoutADialogTheThreadEndsAtOnce) {
    std::atomic<int> deleted{0};
    std::atomic<bool> dialogCleared{false};
    auto* runner = new CWatchedThread(deleted, dialogCleared);
    runner->DoDialog(nullptr);
    ASSERT_TRUE(ServeMessagesUntil([&] { return deleted.load() == 1; }));
    EXPECT_TRUE(dialogCleared.load());
}

TEST(DlgModalToModeless, IsCreatableByItsRunTimeClass) {
    CObject* made = RUNTIME_CLASS(CDlgModalToModeless)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CWinThread)));
    delete made;
}

} // namespace
