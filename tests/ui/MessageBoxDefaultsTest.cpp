// MessageBoxDefaultsTest.cpp: message boxes through the presenter: the default answers of the
// headless station and what a scripted presenter sees.
#include <krd/platform/base/LastError.h>
#include <krd/platform/ui.h>

#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>

// Each case pairs a button set and a default-button flag with the answer the headless presenter
// must give. For example, MB_RETRYCANCEL has two buttons, so MB_DEFBUTTON4 names none of them and
// the answer falls back to the first, IDRETRY. With MB_OK | MB_HELP, MB_DEFBUTTON2 picks the Help
// button that follows OK.
TEST(MessageBoxDefaults, DefaultPresenterAnswersWithTheDefaultButtonAndLogs) {
    struct Case {
        UINT type;
        int answer;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONSTOP, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL | MB_DEFBUTTON4, IDRETRY}, // beyond the buttons: the first
        {MB_OK | MB_HELP | MB_DEFBUTTON2, IDHELP},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
    };
    for (const Case& c : cases) {
        // Stderr is captured around each call, so every box must write exactly one line of the
        // form "[MessageBox] caption: text" and nothing else.
        testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBoxA(nullptr, "Text der Meldung", "Titel", c.type), c.answer) << c.type;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "[MessageBox] Titel: Text der Meldung\n");
    }
}

TEST(MessageBoxDefaults, ScriptedPresenterRecordsAndAnswersAsTold) {
    krd::test::ScopedPresenter presenter;
    // The queued answer replaces the default button for the first box only. The second box finds
    // no queued answer and gets its default, IDCANCEL.
    presenter->QueueAnswer(IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "Speichern?", nullptr, MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, nullptr, "Hinweis", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    const auto boxes = presenter->Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Speichern?");
    EXPECT_EQ(boxes[0].caption, "Fehler"); // no caption: the system's
    // A null text is recorded as an empty string. The box's type is kept unchanged, default-button
    // flag included.
    EXPECT_EQ(boxes[1].text, "");
    EXPECT_EQ(boxes[1].type, MB_OKCANCEL | MB_DEFBUTTON2);
}

TEST(MessageBoxDefaults, UnknownButtonSetIsRefused) {
    krd::test::ScopedPresenter presenter;
    // 0x0F in the button-set bits names no known set. The call must fail with 0 and
    // ERROR_INVALID_PARAMETER before the presenter is asked, so the presenter records no box.
    EXPECT_EQ(MessageBoxA(nullptr, "x", "y", 0x0Fu), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(presenter->Boxes().empty());
}
