// Modal dialog boxes: ended by a timer, by what the presenter does, by the keyboard and the close
// box; the owner is disabled meanwhile and gets the activation back.
#include "RecordingWindow.h"

#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using krd::test::Recorder;

namespace {

// Runs modal dialogs from the MODAL template through DialogBoxParamA and checks how each one ends.
// ModalProc reports what it sees into the process-wide Observed returned by Seen, the only channel
// from the dialog procedure back to the test. A nonzero init parameter arms a timer that ends the
// dialog. With zero, the ending is left to an action queued on the scripted presenter. Each test
// then checks the return value, that the dialog window is gone, and whether the owner is enabled
// and active again.
struct Observed {
    bool ownerEnabledWhileOpen = true;
    bool visibleWhileOpen = false;
    HWND dialog = nullptr;
};

Observed& Seen() {
    static Observed seen;
    return seen;
}

/// Ends itself with 42 on its first timer tick; ends with the id of any button pressed.
INT_PTR CALLBACK ModalProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        Seen().dialog = dialog;
        if (lParam != 0)
            SetTimer(dialog, 1, 20, nullptr);
        return TRUE;
    case WM_TIMER:
        // Read from inside the modal loop, where the owner is expected to be disabled; after
        // DialogBoxParamA returns, the test expects it enabled again.
        Seen().ownerEnabledWhileOpen = IsWindowEnabled(GetWindow(dialog, GW_OWNER)) != FALSE;
        Seen().visibleWhileOpen = IsWindowVisible(dialog) != FALSE;
        KillTimer(dialog, 1);
        EndDialog(dialog, 42);
        return TRUE;
    case WM_COMMAND:
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

TEST(DialogBox, EndsThroughEndDialogFromATimerWithTheOwnerDisabledMeanwhile) {
    krd::test::ScopedPresenter presenter;
    const HWND owner = Recorder::Create("Hauptfenster", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetActiveWindow(owner);
    Recorder::ClearLog();
    // Init parameter 1 arms the timer, so the 42 comes from EndDialog in the WM_TIMER branch.
    EXPECT_EQ(DialogBoxParamA(nullptr, "MODAL", owner, ModalProc, 1), 42);
    EXPECT_FALSE(Seen().ownerEnabledWhileOpen);
    EXPECT_TRUE(Seen().visibleWhileOpen);
    EXPECT_FALSE(IsWindow(Seen().dialog));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    // The presenter heard of the dialog once; the owner of its idle time.
    EXPECT_EQ(presenter->ShownDialogs(), std::vector<HWND>{Seen().dialog});
    EXPECT_FALSE(Recorder::Filtered({WM_ENTERIDLE}).empty());
    DestroyWindow(owner);
}

TEST(DialogBox, EndsByWhatThePresenterDoesWithIt) {
    const struct {
        const char* what;
        std::function<void(HWND)> action;
        INT_PTR result;
    } cases[] = {
        {"presses OK", [](HWND d) { SendMessageA(GetDlgItem(d, IDOK), BM_CLICK, 0, 0); }, IDOK},
        {"presses Escape", [](HWND) { PostMessageA(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0); },
         IDCANCEL},
        {"presses Enter", [](HWND) { PostMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 0); }, IDOK},
        {"closes it", [](HWND d) { PostMessageA(d, WM_CLOSE, 0, 0); }, IDCANCEL},
        {"ends it", [](HWND d) { EndDialog(d, 7); }, 7},
    };
    for (const auto& c : cases) {
        krd::test::ScopedPresenter presenter;
        presenter->QueueDialogAction(c.action);
        // There is no owner, and init parameter 0 arms no timer, so only the queued action can end
        // the dialog. Each case gets its own presenter, so ShownDialogs counts that case's dialog
        // alone.
        EXPECT_EQ(DialogBoxParamA(nullptr, "MODAL", nullptr, ModalProc, 0), c.result) << c.what;
        EXPECT_EQ(presenter->ShownDialogs().size(), 1u) << c.what;
    }
}

TEST(DialogBox, MissingTemplateFailsAndLeavesTheOwnerEnabled) {
    const HWND owner = Recorder::Create("Hauptfenster", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // -1 is DialogBoxParamA's failure value, and the owner must not stay disabled when no dialog
    // was ever made.
    EXPECT_EQ(DialogBoxParamA(nullptr, "KEIN_DIALOG", owner, ModalProc, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

TEST(DialogBox, QuitEndsTheDialogAndIsPostedAgainForTheOuterLoop) {
    krd::test::ScopedPresenter presenter;
    presenter->QueueDialogAction([](HWND) { PostQuitMessage(3); });
    // WM_QUIT ends the modal loop with -1 and has to be posted again, so the PeekMessageA that
    // follows finds it with exit code 3.
    EXPECT_EQ(DialogBoxParamA(nullptr, "MODAL", nullptr, ModalProc, 0), -1);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(IsWindow(Seen().dialog));
}

} // namespace
