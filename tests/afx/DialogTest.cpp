// DialogTest.cpp: the framework's dialogs: the modal run ended by a timer and by the presenter,
// data exchange with a failing validation, nested modal dialogs, a modeless dialog's keyboard
// through the thread's pre-translation, the control wrappers and the feature pack's background.
#include <krd/krd.h>
#include <krd/platform/afx.h>
#include <krd/platform/ui/WindowRender.h>

#include "support/ScriptedPresenter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kName = 201;
constexpr int kCount = 202;
constexpr int kActive = 203;
constexpr int kProgress = 204;
constexpr int kOne = 101;
constexpr WORD kHitTestClient = 1; // WM_SETCURSOR over the client area

std::string ItemText(HWND dialog, int id) {
    char text[128] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

void Click(HWND dialog, int id) {
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

/// An owner window for the dialogs, shown and active.
class OwnerWindow {
public:
    OwnerWindow() {
        m_hwnd = CreateWindowExA(0, "Static", "Hauptfenster", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50,
                                 50, 400, 300, nullptr, nullptr, nullptr, nullptr);
        SetActiveWindow(m_hwnd);
    }
    ~OwnerWindow() { DestroyWindow(m_hwnd); }
    HWND hwnd() const { return m_hwnd; }
    CWnd* wnd() const { return CWnd::FromHandle(m_hwnd); }

private:
    HWND m_hwnd = nullptr;
};

/// Ends itself with 42 on its first timer tick and notes what it saw while it ran.
class CTimerDialog : public CDialog {
public:
    explicit CTimerDialog(CWnd* parent) : CDialog("FRAGE", parent) {}

    int kicks = 0;
    bool ownerEnabledWhileOpen = true;
    bool visibleWhileOpen = false;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetTimer(1, 20, nullptr);
        return TRUE;
    }
    afx_msg void OnTimer(UINT_PTR) {
        ownerEnabledWhileOpen = ::IsWindowEnabled(m_pParentWnd->GetSafeHwnd()) != FALSE;
        visibleWhileOpen = IsWindowVisible() != FALSE;
        KillTimer(1);
        EndDialog(42);
    }
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM) {
        ++kicks;
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTimerDialog, CDialog)
ON_WM_TIMER()
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

TEST(CDialogModal, EndsThroughEndDialogFromATimerWithTheOwnerDisabledMeanwhile) {
    krd::test::ScopedPresenter presenter;
    OwnerWindow owner;
    CTimerDialog dialog(owner.wnd());
    EXPECT_EQ(dialog.m_nIDHelp, 0u); // made from a name, not an id
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_FALSE(dialog.ownerEnabledWhileOpen);
    EXPECT_TRUE(dialog.visibleWhileOpen);
    EXPECT_GT(dialog.kicks, 0);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
    EXPECT_EQ(GetActiveWindow(), owner.hwnd());
    EXPECT_EQ(presenter->ShownDialogs().size(), 1u);
}

TEST(CDialogModal, MissingTemplateFailsAndLeavesTheOwnerAsItWas) {
    OwnerWindow owner;
    CDialog dialog(4711u, owner.wnd());
    EXPECT_EQ(dialog.m_nIDHelp, 4711u);
    EXPECT_EQ(dialog.m_lpszTemplateName, MAKEINTRESOURCEA(4711));
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
    EXPECT_EQ(GetActiveWindow(), owner.hwnd());
}

/// A name, a number from 0 to 99, a check box and a progress bar exchanged with members.
class CDataDialog : public CDialog {
public:
    CDataDialog() : CDialog("DATEN") {}

    CString m_name = "Walmdach";
    int m_count = 3;
    int m_active = BST_CHECKED;
    CProgressCtrl m_progress;
    CButton m_activeButton;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, kProgress, m_progress);
        DDX_Control(dx, kActive, m_activeButton);
        DDX_Text(dx, kName, m_name);
        DDX_Text(dx, kCount, m_count);
        DDV_MinMaxInt(dx, m_count, 0, 99);
        DDX_Check(dx, kActive, m_active);
    }
};

TEST(CDialogData, MembersReachTheControlsAndComeBackOnlyWhenTheyValidate) {
    krd::test::ScopedPresenter presenter;
    CDataDialog dialog;
    struct Step {
        const char* count;
        bool endsTheDialog;
    };
    std::vector<std::string> seen;
    presenter->QueueDialogAction([&](HWND hwnd) {
        seen = {ItemText(hwnd, kName), ItemText(hwnd, kCount),
                std::to_string(IsDlgButtonChecked(hwnd, kActive))};
        // A text that is no number, a number out of range: the dialog stays, the number's
        // control gets the focus and the person a message; then a good number ends it.
        for (const Step step : {Step{"zwölf", false}, Step{"150", false}, Step{"12", true}}) {
            SetDlgItemTextA(hwnd, kName, "Satteldach");
            SetDlgItemTextA(hwnd, kCount, step.count);
            SetFocus(GetDlgItem(hwnd, IDCANCEL));
            Click(hwnd, IDOK);
            EXPECT_EQ(dialog.ContinueModal() == FALSE, step.endsTheDialog) << step.count;
            if (!step.endsTheDialog) {
                EXPECT_EQ(GetFocus(), GetDlgItem(hwnd, kCount)) << step.count;
                Click(hwnd, kActive); // unticked after the first round, ticked after the second
            }
        }
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(seen, (std::vector<std::string>{"Walmdach", "3", "1"}));
    EXPECT_EQ(presenter->Boxes().size(), 2u);
    EXPECT_EQ(dialog.m_name, CString("Satteldach"));
    EXPECT_EQ(dialog.m_count, 12);
    EXPECT_EQ(dialog.m_active, BST_CHECKED);
    // The controls' objects let go of their windows when the dialog went.
    EXPECT_EQ(dialog.m_progress.GetSafeHwnd(), nullptr);
}

TEST(CDialogData, CancelLeavesTheMembersAsTheyWere) {
    krd::test::ScopedPresenter presenter;
    CDataDialog dialog;
    presenter->QueueDialogAction([](HWND hwnd) {
        SetDlgItemTextA(hwnd, kName, "Pultdach");
        PostMessageA(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_name, CString("Walmdach"));
}

TEST(CDialogControls, ProgressBarAndButtonWrappersDriveTheirControls) {
    krd::test::ScopedPresenter presenter;
    CDataDialog dialog;
    presenter->QueueDialogAction([&](HWND) {
        CProgressCtrl& bar = dialog.m_progress;
        bar.SetRange(0, 30);
        int lower = -1, upper = -1;
        bar.GetRange(lower, upper);
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(upper, 30);
        EXPECT_EQ(bar.SetPos(12), 0);
        EXPECT_EQ(bar.GetPos(), 12);
        EXPECT_EQ(bar.SetStep(10), 10); // the step a bar starts with
        EXPECT_EQ(bar.StepIt(), 12);
        EXPECT_EQ(bar.StepIt(), 22);
        EXPECT_EQ(bar.GetPos(), 2); // past the end it starts again
        EXPECT_EQ(bar.OffsetPos(5), 2);
        EXPECT_EQ(bar.GetPos(), 7);

        CButton& check = dialog.m_activeButton;
        EXPECT_EQ(check.GetCheck(), BST_CHECKED);
        check.SetCheck(BST_UNCHECKED);
        EXPECT_EQ(check.GetButtonStyle(), static_cast<UINT>(BS_AUTOCHECKBOX));
        check.Click();
        EXPECT_EQ(check.GetCheck(), BST_CHECKED);
        dialog.EndDialog(IDABORT);
    });
    EXPECT_EQ(dialog.DoModal(), IDABORT);
}

TEST(CDialogModal, NestedDialogsDisableAndGiveBackTheirOwnersInTurn) {
    krd::test::ScopedPresenter presenter;
    OwnerWindow owner;
    CDialog outer("FRAGE", owner.wnd());
    CDialog inner("FRAGE"); // no parent: owned by what is active, the outer dialog
    HWND innerOwner = nullptr;
    bool outerEnabledWhileInner = true;
    INT_PTR innerResult = 0;
    presenter->QueueDialogAction([&](HWND outerHwnd) {
        innerResult = inner.DoModal();
        EXPECT_TRUE(IsWindowEnabled(outerHwnd));
        EXPECT_FALSE(IsWindowEnabled(owner.hwnd()));
        EXPECT_EQ(GetActiveWindow(), outerHwnd);
        Click(outerHwnd, kOne); // no handler of its own: the outer dialog stays
        EXPECT_TRUE(outer.ContinueModal());
        Click(outerHwnd, IDOK);
    });
    presenter->QueueDialogAction([&](HWND innerHwnd) {
        innerOwner = GetWindow(innerHwnd, GW_OWNER);
        outerEnabledWhileInner = IsWindowEnabled(innerOwner) != FALSE;
        Click(innerHwnd, IDCANCEL);
    });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(innerResult, IDCANCEL);
    EXPECT_NE(innerOwner, nullptr);
    EXPECT_NE(innerOwner, owner.hwnd());
    EXPECT_FALSE(outerEnabledWhileInner);
    EXPECT_EQ(presenter->ShownDialogs().size(), 2u);
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
    EXPECT_EQ(GetActiveWindow(), owner.hwnd());
}

/// A modeless dialog that counts its cancels.
class CModelessDialog : public CDialog {
public:
    int cancels = 0;

protected:
    void OnCancel() override {
        ++cancels;
        CDialog::OnCancel();
    }
};

TEST(CDialogModeless, KeysReachTheDialogKeyboardThroughTheThreadsPreTranslation) {
    CModelessDialog dialog;
    ASSERT_TRUE(dialog.Create("FRAGE"));
    EXPECT_FALSE(dialog.IsWindowVisible()); // the template has no WS_VISIBLE
    dialog.ShowWindow(SW_SHOW);
    CWinThread thread;
    const auto pump = [&](HWND to, WPARAM key) {
        PostMessageA(to, WM_KEYDOWN, key, 0);
        MSG msg{};
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!thread.PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    };
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kOne);
    pump(GetFocus(), VK_TAB);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);
    dialog.PrevDlgCtrl();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kOne);
    dialog.GotoDlgCtrl(dialog.GetDlgItem(IDCANCEL));
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
    dialog.NextDlgCtrl();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kOne);
    EXPECT_EQ(dialog.GetDefID(), static_cast<DWORD>(MAKELONG(IDOK, DC_HASDEFID)));
    dialog.SetDefID(kOne);
    EXPECT_EQ(LOWORD(dialog.GetDefID()), kOne);

    pump(GetFocus(), VK_ESCAPE);
    EXPECT_EQ(dialog.cancels, 1);
    // A modeless dialog is hidden by its end; its window stays until it is destroyed.
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_TRUE(IsWindow(dialog.GetSafeHwnd()));
    dialog.DestroyWindow();
}

TEST(CDialogModeless, MissingTemplateFailsWithoutAWindow) {
    CDialog dialog;
    EXPECT_FALSE(dialog.Create("KEIN_DIALOG"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    CDialog nothing;
    EXPECT_EQ(nothing.DoModal(), -1); // no template at all
}

/// The colour of the dialog's client pixel after the dialog was painted into its picture.
COLORREF PaintedPixel(CDialog& dialog, POINT at) {
    const std::string path = krd::test::TestRoot() + "/dialog.png";
    EXPECT_TRUE(krd::RenderWindowToPng(dialog.GetSafeHwnd(), path.c_str()));
    HDC dc = ::GetDC(dialog.GetSafeHwnd());
    const COLORREF color = GetPixel(dc, at.x, at.y);
    ::ReleaseDC(dialog.GetSafeHwnd(), dc);
    return color;
}

TEST(CDialogEx, BackgroundColourAndImageAreDrawnInTheDialogsPicture) {
    constexpr COLORREF kBlue = RGB(0x20, 0x40, 0x80);
    constexpr COLORREF kRed = RGB(0xFF, 0, 0);
    CDialogEx dialog;
    ASSERT_TRUE(dialog.Create("FRAGE"));
    dialog.ShowWindow(SW_SHOW);
    // Between the text and the buttons nothing but the background.
    RECT probe{0, 0, 4, 28};
    dialog.MapDialogRect(&probe);
    const POINT free{probe.right, probe.bottom};
    const COLORREF face = PaintedPixel(dialog, free);
    dialog.SetBackgroundColor(kBlue);
    EXPECT_EQ(PaintedPixel(dialog, free), kBlue);

    // A red image in the bottom right corner, over the colour.
    HDC screen = ::GetDC(nullptr);
    HBITMAP image = CreateCompatibleBitmap(screen, 8, 8);
    ::ReleaseDC(nullptr, screen);
    HDC memory = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(memory, image);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{0, 0, 8, 8};
    FillRect(memory, &all, red);
    DeleteObject(red);
    SelectObject(memory, old);
    DeleteDC(memory);
    dialog.SetBackgroundImage(image, CDialogEx::BACKGR_BOTTOMRIGHT);
    RECT client{};
    dialog.GetClientRect(&client);
    EXPECT_EQ(PaintedPixel(dialog, POINT{client.right - 3, client.bottom - 3}), kRed);
    EXPECT_EQ(PaintedPixel(dialog, free), kBlue);

    dialog.SetBackgroundImage(nullptr); // the dialog deletes the image it owned
    dialog.SetBackgroundColor(CLR_NONE);
    EXPECT_EQ(PaintedPixel(dialog, free), face);
    EXPECT_NE(face, kBlue);
}

TEST(CDialog, ShowsTheWaitCursorWhileTheApplicationWaits) {
    CDialog dialog;
    ASSERT_TRUE(dialog.Create("FRAGE"));
    dialog.ShowWindow(SW_SHOW);
    const HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    SetCursor(arrow);
    BeginWaitCursor();
    SetCursor(arrow); // something else set the cursor meanwhile
    dialog.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(dialog.GetSafeHwnd()),
                       MAKELPARAM(kHitTestClient, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), wait);
    EndWaitCursor();
    EXPECT_EQ(GetCursor(), arrow);
    dialog.DestroyWindow();
}

} // namespace
