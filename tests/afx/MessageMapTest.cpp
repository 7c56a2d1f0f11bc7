// MessageMapTest.cpp: message maps: handlers found in base classes, ranges, registered messages,
// update handlers, notifications, and a message no map takes reaching the default procedure.
#include <krd/platform/afx.h>
#include <krd/platform/ui/RegisteredMessages.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A function-local static, so the log exists at first use. Every handler appends to it, and each
// test clears it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// The ON_REGISTERED_MESSAGE entry looks the message up through this variable. SetUp registers it
// before any message is sent.
UINT gRegisteredProbe = 0;

constexpr UINT kRangeFirst = 200;
constexpr UINT kRangeLast = 209;
constexpr UINT kDisabledInRange = 203;
constexpr UINT kBaseCommand = 300;
constexpr UINT kDerivedCommand = 301;
constexpr UINT kOverriddenCommand = 302;
// The code is negative, as notification codes are, and is cast so that it compares with the UINT
// code field of NMHDR.
constexpr UINT kNotifyCode = static_cast<UINT>(-12);

class CBaseWindow : public CWnd {
public:
    // Base handlers log their call. OnUserMessage returns 77, which must come back through
    // SendMessage.
    afx_msg void OnBaseCommand() { Calls().push_back("base command"); }
    afx_msg void OnOverridden() { Calls().push_back("base overridden"); }
    afx_msg void OnTimer(UINT_PTR id) { Calls().push_back("base timer " + std::to_string(id)); }
    afx_msg LRESULT OnUserMessage(WPARAM w, LPARAM l) {
        Calls().push_back("user " + std::to_string(w) + "," + std::to_string(l));
        return 77;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWindow, CWnd)
ON_COMMAND(kBaseCommand, OnBaseCommand)
ON_COMMAND(kOverriddenCommand, OnOverridden)
ON_WM_TIMER()
ON_MESSAGE(WM_USER + 5, OnUserMessage)
END_MESSAGE_MAP()

class CMiddleWindow : public CBaseWindow {
public:
    afx_msg void OnSize(UINT type, int cx, int cy) {
        Calls().push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" +
                          std::to_string(cy));
    }
    afx_msg void OnRange(UINT id) { Calls().push_back("range " + std::to_string(id)); }
    // Enables every id from 200 to 209 except 203.
    afx_msg void OnUpdateRange(CCmdUI* cmdUI) { cmdUI->Enable(cmdUI->m_nID != kDisabledInRange); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMiddleWindow, CBaseWindow)
ON_WM_SIZE()
ON_COMMAND_RANGE(kRangeFirst, kRangeLast, OnRange)
ON_UPDATE_COMMAND_UI_RANGE(kRangeFirst, kRangeLast, OnUpdateRange)
END_MESSAGE_MAP()

class CTopWindow : public CMiddleWindow {
public:
    afx_msg void OnDerived() { Calls().push_back("derived command"); }
    // CTopWindow's map is searched before CBaseWindow's, so command 302 reaches this handler and
    // never the base one.
    afx_msg void OnOverridden() { Calls().push_back("derived overridden"); }
    afx_msg LRESULT OnRegistered(WPARAM w, LPARAM) {
        Calls().push_back("registered " + std::to_string(w));
        // A value no default would give, so the test can tell that SendMessage carries this
        // handler's result.
        return 0x0A0B0C0D;
    }
    afx_msg void OnUpdateDerived(CCmdUI* cmdUI) { cmdUI->SetCheck(1); }
    // The value written through result becomes the return value of SendMessage, which is 5 here.
    afx_msg void OnNotifyCode(NMHDR* header, LRESULT* result) {
        Calls().push_back("notify " + std::to_string(header->idFrom));
        *result = 5;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTopWindow, CMiddleWindow)
ON_COMMAND(kDerivedCommand, OnDerived)
ON_COMMAND(kOverriddenCommand, OnOverridden)
ON_REGISTERED_MESSAGE(gRegisteredProbe, OnRegistered)
ON_UPDATE_COMMAND_UI(kDerivedCommand, OnUpdateDerived)
ON_NOTIFY(kNotifyCode, 42, OnNotifyCode)
END_MESSAGE_MAP()

/// Records the state a command's update handler set.
class CRecordingCmdUI : public CCmdUI {
public:
    // -1 means the handler never called that setter. Enable also sets m_bEnableChanged, so
    // DoUpdate knows a handler decided the state and does not apply its automatic disabling.
    int enabled = -1;
    int checked = -1;
    void Enable(BOOL on) override {
        enabled = on ? 1 : 0;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int check) override { checked = check; }
};

class MessageMap : public ::testing::Test {
protected:
    void SetUp() override {
        // The message is registered before the window is created. The log is cleared again after
        // creation because creating the window sends WM_SIZE, which CMiddleWindow logs.
        gRegisteredProbe = RegisterWindowMessageA("KRD Test Registered Probe");
        Calls().clear();
        ASSERT_TRUE(m_window.CreateEx(0, AFX_WND, "Test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                      nullptr, nullptr));
        Calls().clear();
    }
    void TearDown() override { m_window.DestroyWindow(); }

    CTopWindow m_window;
};

TEST_F(MessageMap, WindowMessagesFindTheirHandlerAlongTheChainOfMaps) {
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT reply;
        std::string call;
    };
    const std::vector<Case> cases = {
        {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480), 0, "size 2 640x480"}, // middle map
        {WM_TIMER, 17, 0, 0, "base timer 17"},                                // base map
        {WM_USER + 5, 3, 4, 77, "user 3,4"},                                  // ON_MESSAGE
        {gRegisteredProbe, 9, 0, 0x0A0B0C0D, "registered 9"},                 // registered
    };
    for (const Case& c : cases) {
        Calls().clear();
        EXPECT_EQ(m_window.SendMessage(c.message, c.wParam, c.lParam), c.reply) << c.call;
        EXPECT_EQ(Calls(), std::vector<std::string>{c.call});
    }
}

TEST_F(MessageMap, AMessageNoMapTakesReachesTheDefaultProcedure) {
    // No map has WM_SETTEXT, so the default procedure stores the title. The unmapped WM_USER + 6
    // also returns 0 and logs nothing.
    m_window.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Neuer Titel"));
    CString text;
    m_window.GetWindowText(text);
    EXPECT_STREQ(text, "Neuer Titel");
    EXPECT_EQ(m_window.SendMessage(WM_USER + 6, 1, 2), 0);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(MessageMap, CommandsAndRangesRouteToTheMostDerivedHandler) {
    struct Case {
        UINT id;
        std::string call;
    };
    const std::vector<Case> cases = {
        {kBaseCommand, "base command"},
        {kDerivedCommand, "derived command"},
        {kOverriddenCommand, "derived overridden"},
        {kRangeFirst, "range 200"},
        {kRangeLast, "range 209"},
    };
    for (const Case& c : cases) {
        Calls().clear();
        // The high word of wParam is 0, the notification code of a menu command.
        m_window.SendMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
        EXPECT_EQ(Calls(), std::vector<std::string>{c.call});
    }
    // Outside the range nothing is called; a disabled command from a menu is not carried out.
    Calls().clear();
    m_window.SendMessage(WM_COMMAND, MAKEWPARAM(kRangeLast + 1, 0), 0);
    // 210 is one past the range, so no entry matches. 203 lies inside ON_COMMAND_RANGE, so an
    // empty log shows its update state was consulted before the range handler.
    m_window.SendMessage(WM_COMMAND, MAKEWPARAM(kDisabledInRange, 0), 0);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(MessageMap, UpdateHandlersSetTheStateAndUnhandledCommandsAreDisabled) {
    struct Case {
        UINT id;
        BOOL disableIfNoHandler;
        int enabled;
        int checked;
    };
    const std::vector<Case> cases = {
        {kRangeFirst + 2, TRUE, 1, -1},  // the range's update handler enables its ids
        {kDisabledInRange, TRUE, 0, -1}, // ... but one
        {kDerivedCommand, TRUE, 1, 1},   // handler only checks: enabled because it has a command
        {kBaseCommand, TRUE, 1, -1},     // no update handler, but a command handler
        {999, TRUE, 0, -1},              // neither: disabled
        {999, FALSE, -1, -1},            // neither, and not asked to disable
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so -1 can only mean untouched in this case. The id is set
        // before DoUpdate routes the update to the window's maps.
        CRecordingCmdUI state;
        state.m_nID = c.id;
        state.DoUpdate(&m_window, c.disableIfNoHandler);
        EXPECT_EQ(state.enabled, c.enabled) << c.id;
        EXPECT_EQ(state.checked, c.checked) << c.id;
    }
}

TEST_F(MessageMap, NotificationsReachTheirHandlerWithTheirResult) {
    CWnd control;
    ASSERT_TRUE(control.CreateEx(0, AFX_WND, "", WS_CHILD, 0, 0, 10, 10, m_window.m_hWnd,
                                 reinterpret_cast<HMENU>(42)));
    // The entry matches on the sender's id 42 together with the code. The neighbouring code
    // further down matches nothing, so that send gives 0.
    NMHDR header{control.m_hWnd, 42, kNotifyCode};
    EXPECT_EQ(m_window.SendMessage(WM_NOTIFY, 42, reinterpret_cast<LPARAM>(&header)), 5);
    EXPECT_EQ(Calls(), std::vector<std::string>{"notify 42"});
    NMHDR other{control.m_hWnd, 42, kNotifyCode - 1};
    EXPECT_EQ(m_window.SendMessage(WM_NOTIFY, 42, reinterpret_cast<LPARAM>(&other)), 0);
    control.DestroyWindow();
}

TEST_F(MessageMap, HandlerInfoFindsWithoutCalling) {
    // Given an info block, OnCmdMsg reports the target and the map entry instead of calling the
    // handler, so the log stays empty. For an id with no entry it returns FALSE.
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    EXPECT_TRUE(m_window.OnCmdMsg(kBaseCommand, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &m_window);
    ASSERT_NE(info.pEntry, nullptr);
    EXPECT_EQ(info.pEntry->nID, kBaseCommand);
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(m_window.OnCmdMsg(12345, CN_COMMAND, nullptr, &info));
}

} // namespace
