// Message boxes through the presenter, modal for their owner, and the wait cursor.
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include "support/ScriptedPresenter.h"

using krd::test::Recorder;

namespace {

TEST(Presenter, MessageBoxDisablesItsOwnersFrameWhileItIsUp) {
    // The presenter records whether the frame is enabled at the moment the box is shown.
    struct Watching : krd::Presenter {
        HWND frame = nullptr;
        BOOL enabledDuringBox = TRUE;
        int ShowMessageBox(const krd::MessageBoxRequest& request) override {
            enabledDuringBox = IsWindowEnabled(frame);
            // The answer is the type's default button. MB_DEFBUTTON2 of MB_YESNOCANCEL makes that
            // IDNO, which MessageBoxA must pass back.
            return krd::DefaultButtonOfMessageBox(request.type);
        }
    };
    auto watching = std::make_shared<Watching>();
    const HWND frame = Recorder::Create("frame");
    // The box is owned by a child, yet the top-level frame is the window expected to be disabled.
    const HWND child = Recorder::Create("child", WS_CHILD, frame, 1);
    watching->frame = frame;
    // SetPresenter returns the presenter it replaces. It is put back right after the box so that
    // later tests are unaffected.
    const auto previous = krd::SetPresenter(watching);
    EXPECT_EQ(MessageBoxA(child, "Speichern?", "Velmar",
                          MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2),
              IDNO);
    krd::SetPresenter(previous);
    EXPECT_FALSE(watching->enabledDuringBox);
    // Once the box has closed, the frame must be enabled again.
    EXPECT_TRUE(IsWindowEnabled(frame));
    DestroyWindow(frame);
}

TEST(Presenter, ScriptedAnswersAndRecordedBoxes) {
    krd::test::ScopedPresenter presenter;
    // Only one answer is queued. The first box takes IDCANCEL, and the second, with no answer
    // left, gives IDOK.
    presenter->QueueAnswer(IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "Die EMail konnte nicht verschickt werden.", nullptr,
                          MB_OKCANCEL | MB_ICONSTOP),
              IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "zweite", "Titel", MB_OK), IDOK);
    const auto boxes = presenter->Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    // The box shown with a null caption is recorded with the caption "Fehler".
    EXPECT_EQ(boxes[0].caption, CString("Fehler"));
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_EQ(boxes[1].text, CString("zweite"));
}

TEST(Presenter, WaitCursorNestsAndRestoresTheCursorBefore) {
    // Deriving from ScriptedPresenter keeps its answers and overrides only CursorChanged, which
    // collects every cursor reported.
    struct Cursors : krd::test::ScriptedPresenter {
        std::vector<HCURSOR> shown;
        void CursorChanged(HCURSOR cursor) override { shown.push_back(cursor); }
    };
    auto cursors = std::make_shared<Cursors>();
    const auto previous = krd::SetPresenter(cursors);
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    const HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
    EXPECT_NE(wait, arrow);
    // An id that is not a known system cursor gives null and sets ERROR_RESOURCE_NAME_NOT_FOUND.
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));

    SetCursor(arrow);
    BeginWaitCursor();
    // Begin calls nest by count. The second one shows nothing new because the wait cursor is
    // already up.
    BeginWaitCursor();
    EXPECT_EQ(GetCursor(), wait);
    SetCursor(arrow); // something else changed it meanwhile
    // While a wait is outstanding, RestoreWaitCursor puts the wait cursor back over whatever
    // replaced it.
    RestoreWaitCursor();
    EXPECT_EQ(GetCursor(), wait);
    EndWaitCursor();
    EXPECT_EQ(GetCursor(), wait); // one wait is still wanted
    EndWaitCursor();
    EXPECT_EQ(GetCursor(), arrow);
    EndWaitCursor(); // one too many changes nothing
    EXPECT_EQ(GetCursor(), arrow);
    krd::SetPresenter(previous);
    // The sequence traced: arrow (SetCursor), wait (first Begin), arrow (second SetCursor), wait
    // (Restore), arrow (last matching End). The surplus End adds nothing.
    EXPECT_EQ(cursors->shown, (std::vector<HCURSOR>{arrow, wait, arrow, wait, arrow}));
}

} // namespace
