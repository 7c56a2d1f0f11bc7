// CoordinationHelper.cc: a program of the family for the coordination tests. Its main window is
// a frame with one unsaved document; the first argument says how it behaves:
//   plain         answers the query with the default and ends when asked (saving: "Ja")
//   no-restart    answers the query with Result_ProgrammAenderung_BenoetigeKeinenNeustart
//   cancel        the person answers "Abbrechen" to the save question: the program stays
//   modal         its main window is disabled, as while a modal dialog is open
//   hung          its main thread stops handling messages after "ready"
// It prints "ready" once its windows exist, "asked" when the save question comes, and "ended"
// when its message loop is over.
#include <krd/krd.h>
#include <krd/platform/afx.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

/// The person in front of the program: answers the save question as the mode says.
class Person : public krd::Presenter {
public:
    explicit Person(int answer) : m_answer(answer) {}
    int ShowMessageBox(const krd::MessageBoxRequest&) override {
        Say("asked");
        return m_answer;
    }

private:
    int m_answer;
};

class HelperApp : public CWinApp {
public:
    BOOL SaveAllModified() override {
        if (!m_modified)
            return TRUE;
        const int answer = AfxMessageBox("\xC4nderungen an \"Dach 1\" speichern?", MB_YESNOCANCEL);
        if (answer == IDCANCEL)
            return FALSE;
        m_modified = false;
        return TRUE;
    }

private:
    bool m_modified = true;
};

unsigned int NoRestart(T_ProgrammAenderungsGrund) {
    return Result_ProgrammAenderung_BenoetigeKeinenNeustart;
}

} // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "plain";
    krd::SetPresenter(
        std::make_shared<Person>(std::strcmp(mode, "cancel") == 0 ? IDCANCEL : IDYES));
    if (std::strcmp(mode, "no-restart") == 0)
        GetProgrammAenderungResult = &NoRestart;
    HelperApp app;
    auto* frame = new CFrameWnd;
    if (!frame->Create(nullptr, "Dachplaner"))
        return 2;
    app.m_pMainWnd = frame;
    if (std::strcmp(mode, "modal") == 0)
        frame->EnableWindow(FALSE);
    Say("ready");
    if (std::strcmp(mode, "hung") == 0)
        ::sleep(600);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    Say("ended");
    return 0;
}
