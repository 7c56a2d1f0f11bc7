// SonderbehandlungTest.cpp: the error-protocol menu's commands: routed first, enabled only with
// their program action, and any other command passed on through the frame to the application.
#include <krd/diagnostics/SonderbehandlungFehlerprotokoll.h>
#include <krd/platform/afx.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A function-local static, so that the captureless lambdas given to the hooks can still record
// which command ran. Those lambdas must convert to plain function pointers. SetUp clears it, and
// the tests compare its order.
std::vector<UINT>& Called() {
    static std::vector<UINT> called;
    return called;
}

// Records the last Enable call: -1 means no handler touched the state, 1 means enabled and 0
// disabled. Because this override replaces CCmdUI::Enable, it must set m_bEnableChanged itself,
// the flag DoUpdate checks to learn that a handler already decided.
class CRecordingCmdUI : public CCmdUI {
public:
    int enabled = -1;
    void Enable(BOOL on) override {
        enabled = on ? 1 : 0;
        m_bEnableChanged = TRUE;
    }
};

/// A frame of a program: the error-protocol commands first, then the frame's own routing.
class CProgramFrame : public CFrameWnd {
public:
    // A nonzero result from SonderbehandlungFehlerprotokoll ends routing here. Otherwise the base
    // routing runs, and that is how 65512 reaches CProgramApp's message map.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override {
        if (SonderbehandlungFehlerprotokoll(id, code, extra, info))
            return TRUE;
        return CFrameWnd::OnCmdMsg(id, code, extra, info);
    }
};

class CProgramApp : public CWinApp {
public:
    afx_msg void OnOther() { Called().push_back(65512); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProgramApp, CWinApp)
ON_COMMAND(65512, OnOther)
END_MESSAGE_MAP()

void ResetHooks() {
    // The hooks are globals shared by every test. SetUp and TearDown both clear them so no test
    // inherits another's lambdas, and nullptr is the no-action state the first test checks.
    pOnSendeFehlerprotokoll = nullptr;
    pOnLoescheFehlerprotokoll = nullptr;
    pOnSendeDateiAnKR = nullptr;
    pOnFehlerprotokollIniFiles = nullptr;
    pOnCommonPDFOptions = nullptr;
    pOnCommonSonstigeDateienOptions = nullptr;
    pOnUpdateCommonSonstigeDateienOptions = nullptr;
}

// The ids the handler claims. The first five each have one action hook, while 40021 also needs the
// update hook.
const std::vector<UINT> kCommands = {65510, 65511, 65514, 65515, 65516, 40021};

class Sonderbehandlung : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHooks();
        Called().clear();
        // Not deleted by the fixture: a CFrameWnd deletes itself once DestroyWindow in TearDown
        // has destroyed its window.
        m_frame = new CProgramFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, "Programm"));
        m_app.m_pMainWnd = m_frame;
    }
    void TearDown() override {
        m_app.m_pMainWnd = nullptr;
        m_frame->DestroyWindow();
        ResetHooks();
    }
    // Asks the frame for the command's state as a menu would. With the disable-if-no-handler flag
    // TRUE, an id no one claims is still set by whether any handler exists, so 65512 yields 1.
    int StateOf(UINT id) {
        CRecordingCmdUI state;
        state.m_nID = id;
        state.DoUpdate(m_frame, TRUE);
        return state.enabled;
    }

    CProgramApp m_app;
    CProgramFrame* m_frame = nullptr;
};

TEST_F(Sonderbehandlung, WithoutActionsAllSixAreDisabledAndDoNothing) {
    for (UINT id : kCommands) {
        EXPECT_EQ(StateOf(id), 0) << id;
        m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 1), 0); // as an accelerator sends it
    }
    EXPECT_TRUE(Called().empty());
}

TEST_F(Sonderbehandlung, EachActionEnablesAndRunsItsCommand) {
    pOnSendeFehlerprotokoll = [] { Called().push_back(65510); };
    pOnLoescheFehlerprotokoll = [] { Called().push_back(65511); };
    pOnSendeDateiAnKR = [] { Called().push_back(65514); };
    pOnFehlerprotokollIniFiles = [] { Called().push_back(65515); };
    pOnCommonPDFOptions = [] { Called().push_back(65516); };
    for (UINT id : {65510u, 65511u, 65514u, 65515u, 65516u}) {
        EXPECT_EQ(StateOf(id), 1) << id;
        m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
    EXPECT_EQ(Called(), (std::vector<UINT>{65510, 65511, 65514, 65515, 65516}));
}

// Worked states: the action alone gives 0, the action plus an enabling update hook gives 1, and
// the update hook alone gives 0 again.
TEST_F(Sonderbehandlung, ImportOptionsNeedBothTheActionAndItsUpdateFunction) {
    pOnCommonSonstigeDateienOptions = [] { Called().push_back(40021); };
    EXPECT_EQ(StateOf(40021), 0);
    pOnUpdateCommonSonstigeDateienOptions = [](CCmdUI* cmdUI) { cmdUI->Enable(TRUE); };
    EXPECT_EQ(StateOf(40021), 1);
    pOnCommonSonstigeDateienOptions = nullptr;
    EXPECT_EQ(StateOf(40021), 0);
}

// With CN_UPDATE_COMMAND_UI and no CCmdUI, and with any other code such as 7, the id is still
// reported as handled.
TEST_F(Sonderbehandlung, AnUpdateWithoutCmdUIIsStillHandled) {
    EXPECT_EQ(SonderbehandlungFehlerprotokoll(65510, static_cast<int>(CN_UPDATE_COMMAND_UI),
                                              nullptr, nullptr),
              1);
    EXPECT_EQ(SonderbehandlungFehlerprotokoll(65510, 7, nullptr, nullptr), 1);
}

TEST_F(Sonderbehandlung, OtherCommandsGoThroughTheFrameToTheApplication) {
    EXPECT_EQ(SonderbehandlungFehlerprotokoll(65512, CN_COMMAND, nullptr, nullptr), 0);
    EXPECT_EQ(StateOf(65512), 1); // the application has a handler
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(65512, 0), 0);
    EXPECT_EQ(Called(), std::vector<UINT>{65512});
}

} // namespace
