// Popup menus: the choice through the presenter, the owner's notifications around it, and the
// window that shows the menu.
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include "support/ScriptedPresenter.h"
#include "support/TestEnvironment.h"

#include <cstdlib>
#include <string>
#include <vector>

using krd::test::Recorder;

namespace {

/// Neu 10, Kopieren 20 (grayed), separator, Zuletzt > (Eins 11, Zwei 12).
class PopupMenu : public ::testing::Test {
protected:
    // SetUp rebuilds the menus described above for each test. m_recent is created first because
    // its handle becomes the item id of the MF_POPUP entry in m_menu.
    void SetUp() override {
        m_menu = CreatePopupMenu();
        m_recent = CreatePopupMenu();
        AppendMenuA(m_recent, MF_STRING, 11, "Eins");
        AppendMenuA(m_recent, MF_STRING, 12, "Zwei");
        AppendMenuA(m_menu, MF_STRING, 10, "&Neu\tStrg+N");
        AppendMenuA(m_menu, MF_STRING | MF_GRAYED, 20, "&Kopieren");
        AppendMenuA(m_menu, MF_SEPARATOR, 0, nullptr);
        // For an MF_POPUP item, the handle passed as the id makes "Zuletzt" open m_recent.
        // Destroying m_menu also destroys its sub-menus, which is why TearDown frees only m_menu.
        AppendMenuA(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(m_recent), "&Zuletzt");
        m_owner = Recorder::Create("Besitzer", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        // The owner's creation messages are dropped so that they never count in the notification
        // checks.
        Recorder::ClearLog();
    }
    void TearDown() override {
        DestroyWindow(m_owner);
        DestroyMenu(m_menu);
    }

    /// The WM_COMMAND ids posted to the owner, taken from its queue.
    std::vector<WPARAM> PostedCommands() const {
        // PM_REMOVE takes only the owner's WM_COMMAND messages off the queue, so a second call
        // returns an empty list. Other messages stay queued.
        std::vector<WPARAM> ids;
        MSG msg;
        while (PeekMessageA(&msg, m_owner, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            ids.push_back(msg.wParam);
        return ids;
    }

    HMENU m_menu = nullptr;
    HMENU m_recent = nullptr;
    HWND m_owner = nullptr;
};

// Each case queues the presenter's choice and tracks the menu at (50, 60). It then checks the
// return value, the WM_COMMAND ids posted, how many WM_INITMENUPOPUP the owner got, and that
// exactly one menu was shown for the owner. Without TPM_RETURNCMD the call returns TRUE and posts
// the choice; choice 0 posts nothing. A grayed item (20) or an id the menu lacks (99) returns 0.
TEST_F(PopupMenu, ChoiceIsReturnedOrPostedAndNeverADisabledOrForeignItem) {
    const std::vector<UINT> notifications{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP,
                                          WM_EXITMENULOOP};
    struct Case {
        const char* what;
        UINT flags;
        UINT choice;
        BOOL result;
        std::vector<WPARAM> posted;
        int initMenuPopups; // the menu, and the sub-menu the choice came from
    } cases[] = {
        {"returned", TPM_RETURNCMD, 10, 10, {}, 1},
        {"posted", 0, 10, TRUE, {10}, 1},
        {"nothing chosen", 0, 0, TRUE, {}, 1},
        {"from the sub-menu", TPM_RETURNCMD, 12, 12, {}, 2},
        {"grayed item", TPM_RETURNCMD, 20, 0, {}, 1},
        {"not in the menu", TPM_RETURNCMD, 99, 0, {}, 1},
        {"no notifications", TPM_RETURNCMD | TPM_NONOTIFY, 11, 11, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The presenter is made inside the loop so every case starts with an empty choice queue
        // and an empty PopupMenus record, which the size-1 check at the end relies on.
        krd::test::ScopedPresenter presenter;
        presenter->QueuePopupMenuChoice(c.choice);
        // Clearing after the presenter is installed limits the log to the messages of this one
        // case.
        Recorder::ClearLog();
        EXPECT_EQ(TrackPopupMenu(m_menu, c.flags, 50, 60, 0, m_owner, nullptr), c.result);
        EXPECT_EQ(PostedCommands(), c.posted);
        int inits = 0;
        // The bool adds 1 only for WM_INITMENUPOPUP sent to the owner. A choice from the sub-menu
        // opens it too, giving 2.
        for (const auto& [hwnd, message] : Recorder::Filtered(notifications))
            inits += message == WM_INITMENUPOPUP && hwnd == m_owner;
        EXPECT_EQ(inits, c.initMenuPopups);
        // TPM_NONOTIFY suppresses the loop messages, so their order is checked only without it.
        // The sub-menu case adds an extra init and uninit, hence at least four rather than exactly
        // four.
        if ((c.flags & TPM_NONOTIFY) == 0) {
            const auto seen = Recorder::Filtered(notifications);
            ASSERT_GE(seen.size(), 4u);
            EXPECT_EQ(seen.front().second, static_cast<UINT>(WM_ENTERMENULOOP));
            EXPECT_EQ(seen.back().second, static_cast<UINT>(WM_EXITMENULOOP));
        }
        ASSERT_EQ(presenter->PopupMenus().size(), 1u);
        EXPECT_EQ(presenter->PopupMenus()[0].menu, m_menu);
        EXPECT_EQ(presenter->PopupMenus()[0].owner, m_owner);
    }
}

// The handler runs while the menu opens, before the queued choice is applied. Choosing 10 then
// finds it grayed, so TrackPopupMenu returns 0 as it does for any disabled item.
TEST_F(PopupMenu, OwnerSetsTheStatesBeforeTheChoice) {
    // The owner disables "Neu" when the menu opens: the person can no longer choose it.
    Recorder::On(WM_INITMENUPOPUP, [](HWND, UINT, WPARAM wParam, LPARAM) -> LRESULT {
        // WM_INITMENUPOPUP carries the menu being opened in wParam.
        EnableMenuItem(reinterpret_cast<HMENU>(wParam), 10, MF_BYCOMMAND | MF_GRAYED);
        return 0;
    });
    krd::test::ScopedPresenter presenter;
    presenter->QueuePopupMenuChoice(10);
    EXPECT_EQ(TrackPopupMenu(m_menu, TPM_RETURNCMD, 50, 60, 0, m_owner, nullptr), 0);
    // Recorder's handlers are static and outlive the test, so the handler is removed. An empty
    // Handler makes Proc fall back to DefWindowProcA.
    Recorder::On(WM_INITMENUPOPUP, nullptr);
}

TEST_F(PopupMenu, BadMenuOrOwnerFails) {
    krd::test::ScopedPresenter presenter;
    // Resetting the error ensures the code checked next comes from this call.
    SetLastError(0);
    EXPECT_FALSE(TrackPopupMenu(reinterpret_cast<HMENU>(0x7777), 0, 0, 0, 0, m_owner, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    // A valid menu with a null owner still fails, with its own error code.
    EXPECT_FALSE(TrackPopupMenu(m_menu, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // Neither failing call reached the presenter.
    EXPECT_TRUE(presenter->PopupMenus().empty()) << "nothing was shown";
}

TEST_F(PopupMenu, WindowShowsTheMenuAtThePointAndStaysOnTheScreen) {
    struct Shown {
        RECT rect{};
        char className[32] = {};
        HMENU menu = nullptr;
        COLORREF hotItem = 0, plainItem = 0;
    };
    // The measured size is what the menu window must have. The assertions keep the alignment
    // offsets below meaningful and require room for more than three 22-pixel rows.
    const SIZE size = krd::ui::MeasurePopupMenu(m_menu);
    ASSERT_GT(size.cx, 60);
    ASSERT_GT(size.cy, 3 * 22);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    struct Case {
        const char* what;
        UINT flags;
        POINT at;
        POINT topLeft;
    } cases[] = {
        {"left top", 0, {100, 200}, {100, 200}},
        {"right aligned", TPM_RIGHTALIGN, {400, 200}, {400 - size.cx, 200}},
        {"bottom aligned", TPM_BOTTOMALIGN, {100, 300}, {100, 300 - size.cy}},
        {"beyond the right edge", 0, {screenWidth - 5, 10}, {screenWidth - size.cx, 10}},
        {"beyond the left edge", TPM_RIGHTALIGN, {5, 10}, {0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        krd::test::ScopedPresenter presenter;
        Shown shown;
        HWND window = nullptr;
        // The answer runs while the menu window exists, so its rectangle, class and menu are read
        // there. Returning 0 chooses nothing.
        presenter->QueuePopupMenuAnswer([&](const krd::PopupMenuRequest& request) -> UINT {
            window = request.window;
            GetWindowRect(window, &shown.rect);
            GetClassNameA(window, shown.className, sizeof shown.className);
            // MN_GETHMENU returns the menu the window is showing.
            shown.menu = reinterpret_cast<HMENU>(SendMessageA(window, MN_GETHMENU, 0, 0));
            return 0;
        });
        TrackPopupMenu(m_menu, c.flags, c.at.x, c.at.y, 0, m_owner, nullptr);
        // "#32768" is the class name Windows gives popup-menu windows.
        EXPECT_EQ(std::string(shown.className), "#32768");
        EXPECT_EQ(shown.menu, m_menu);
        EXPECT_EQ(shown.rect.left, c.topLeft.x);
        EXPECT_EQ(shown.rect.top, c.topLeft.y);
        EXPECT_EQ(shown.rect.right - shown.rect.left, size.cx);
        // The handle captured inside the answer must be invalid once TrackPopupMenu has returned.
        EXPECT_FALSE(IsWindow(window)) << "the menu's window goes when the menu closes";
    }
}

TEST_F(PopupMenu, PictureShowsTheHighlightedItemInTheLook) {
    krd::test::ScopedPresenter presenter;
    const std::string path = krd::test::TestRoot() + "/popup-menu.png";
    presenter->QueuePopupMenuAnswer([&](const krd::PopupMenuRequest& request) -> UINT {
        // MN_SELECTITEM with index 0 highlights the first item, "Neu", before the window is
        // rendered.
        SendMessageA(request.window, MN_SELECTITEM, 0, 0);
        EXPECT_TRUE(krd::RenderWindowToPng(request.window, path.c_str()));
        if (const char* keep = std::getenv("KRD_KEEP_PICTURES"))
            krd::RenderWindowToPng(request.window, (std::string(keep) + "/popup-menu.png").c_str());
        return 0;
    });
    TrackPopupMenu(m_menu, TPM_RETURNCMD, 100, 100, 0, m_owner, nullptr);
    const std::u16string wide(path.begin(), path.end());
    // Gdiplus::Bitmap takes a wide file name, so each byte of the path was widened to one char16_t
    // and reinterpreted as WCHAR.
    Gdiplus::Bitmap picture(reinterpret_cast<const WCHAR*>(wide.c_str()));
    const krd::ui::LookScheme& look = krd::ui::CurrentLookScheme();
    const krd::ui::LookRenderer renderer = krd::ui::CurrentRenderer();
    // Right of the text in the first (highlighted) and second item.
    const int x = static_cast<int>(picture.GetWidth()) - renderer.Scale(12);
    const int firstY = renderer.Scale(2) + renderer.Scale(11);
    Gdiplus::Color hot, plain;
    ASSERT_EQ(picture.GetPixel(x, firstY, &hot), Gdiplus::Ok);
    ASSERT_EQ(picture.GetPixel(x, firstY + renderer.Scale(22), &plain), Gdiplus::Ok);
    EXPECT_NE(hot.ToCOLORREF(), plain.ToCOLORREF());
    // The plain item shows the look's menu background, while the highlighted one must differ from
    // it.
    EXPECT_EQ(plain.ToCOLORREF(), look.menuBackground);
}

} // namespace
