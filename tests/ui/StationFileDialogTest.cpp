// The station's own file dialog: what it lists, how a person moves through folders and
// chooses, and what the request gets back.
#include <krd/platform/ui.h>

#include <gtest/gtest.h>

#include "support/ScriptedPresenter.h"
#include "support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using krd::test::MakeTempFolder;
using krd::test::WindowsFormOf;
using krd::test::WriteFileBytes;

namespace {

// Control ids the test addresses inside the dialog. They must match the ids the dialog gives its
// list, name field, type box and folder text.
constexpr int kList = 1120, kName = 1152, kType = 1136, kFolder = 1091;

std::vector<std::string> ListedEntries(HWND dialog) {
    std::vector<std::string> entries;
    const auto count = int(SendDlgItemMessageA(dialog, kList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[260] = "";
        SendDlgItemMessageA(dialog, kList, LB_GETTEXT, WPARAM(i), LPARAM(text));
        entries.push_back(text);
    }
    return entries;
}

std::string ItemText(HWND dialog, int id) {
    char text[1024] = "";
    // GetDlgItemTextA truncates anything past 1023 characters.
    GetDlgItemTextA(dialog, id, text, int(sizeof text));
    return text;
}

/// What the person does in the list: click or double-click the entry with this text.
void Click(HWND dialog, const std::string& entry, WORD notification) {
    // LB_FINDSTRINGEXACT with a start of -1 searches the whole list, ignoring case. A missing
    // entry returns LB_ERR, and the assertion then returns early from this void function.
    const LRESULT index =
        SendDlgItemMessageA(dialog, kList, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(entry.c_str()));
    ASSERT_GE(index, 0) << entry;
    // The selection is set before sending the notification the list box would send, so the
    // dialog's handler reads the clicked entry.
    SendDlgItemMessageA(dialog, kList, LB_SETCURSEL, WPARAM(index), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kList, notification),
                 LPARAM(GetDlgItem(dialog, kList)));
}

void Press(HWND dialog, int id) {
    // Imitates the button's own click notification to the dialog.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

/// A folder with sub-folders and files of two types, one hidden, one with a Polish name.
struct Tree {
    // Members initialise in declaration order, so root exists before windowsRoot is derived from
    // it. The constructor then fills the folder.
    std::string root = MakeTempFolder("chooser");
    std::string windowsRoot = WindowsFormOf(root);
    Tree() {
        // Literals are split because a hex escape consumes every following hex digit, and the 'c'
        // of "cher" would otherwise be swallowed into the escape.
        std::filesystem::create_directories(root + "/D\xC3\xA4"
                                                   "cher/Nord");
        std::filesystem::create_directories(root + "/archiv");
        // The names cover two .dach files differing in case, a .txt file, a dot-prefixed hidden
        // file, a file in the sub-sub-folder, and a non-ASCII name.
        for (const char* name : {"plan.dach", "Anbau.DACH", "notiz.txt", ".versteckt.dach",
                                 "D\xC3\xA4"
                                 "cher/Nord/first.dach",
                                 "\xC5\x81\xC3\xB3"
                                 "d\xC5\xBA.dach"})
            WriteFileBytes(root + "/" + name, "x");
    }
};

krd::FileDialogRequest Request(const Tree& tree) {
    krd::FileDialogRequest request;
    request.title = "Dach \xC3\xB6"
                    "ffnen";
    request.folder = tree.windowsRoot;
    request.filters = {{"D\xC3\xA4"
                        "cher",
                        "*.dach"},
                       {"Alle Dateien", "*.*"}};
    // One extra check button with id 1000, unticked at first, whose state the dialog writes back
    // into the request.
    request.checkButtons = {{1000, "Archivierung", false}};
    return request;
}

TEST(StationFileDialog, ListsFoldersThenFilesOfTheTypeAndChoosesWhatIsClicked) {
    const Tree tree;
    krd::test::ScopedPresenter presenter;
    std::vector<std::string> listed, afterTypeChange, inSubFolder;
    std::string folderShown, nameAfterClick;
    presenter->QueueDialogAction([&](HWND dialog) {
        listed = ListedEntries(dialog);
        folderShown = ItemText(dialog, kFolder);
        // Type index 1 is "Alle Dateien". Sending CBN_SELCHANGE, as the combo box would, makes the
        // dialog relist; index 0 is then restored.
        SendDlgItemMessageA(dialog, kType, CB_SETCURSEL, 1, 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kType, CBN_SELCHANGE), 0);
        afterTypeChange = ListedEntries(dialog);
        SendDlgItemMessageA(dialog, kType, CB_SETCURSEL, 0, 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kType, CBN_SELCHANGE), 0);
        // A double-click on a bracketed folder enters it, and "[..]" appears in the new folder
        // too.
        Click(dialog,
              "[D\xE4"
              "cher]",
              LBN_DBLCLK);
        Click(dialog, "[Nord]", LBN_DBLCLK);
        inSubFolder = ListedEntries(dialog);
        // A single click on a file copies its name into the name field.
        Click(dialog, "first.dach", LBN_SELCHANGE);
        nameAfterClick = ItemText(dialog, kName);
        CheckDlgButton(dialog, 1000, BST_CHECKED);
        if (const char* keep = std::getenv("KRD_KEEP_PICTURES"))
            krd::RenderWindowToPng(dialog, (std::string(keep) + "/dateiauswahl.png").c_str());
        Press(dialog, IDOK);
    });
    krd::FileDialogRequest request = Request(tree);
    ASSERT_EQ(krd::ShowStationFileDialog(request), IDOK);
    // Expected listing: "[..]", then folders in brackets, then files matching *.dach regardless of
    // case. The hidden file and notiz.txt are absent. Entries use the single-byte form, where
    // characters it cannot spell show as '?'.
    EXPECT_EQ(listed, (std::vector<std::string>{"[..]", "[archiv]",
                                                "[D\xE4"
                                                "cher]",
                                                "Anbau.DACH", "plan.dach",
                                                "?\xF3"
                                                "d?.dach"}));
    EXPECT_EQ(folderShown, tree.windowsRoot);
    // Under "*.*" only notiz.txt is added, so the hidden file stays out of the list.
    EXPECT_EQ(afterTypeChange.size(), listed.size() + 1) << "notiz.txt joins";
    EXPECT_EQ(inSubFolder, (std::vector<std::string>{"[..]", "first.dach"}));
    EXPECT_EQ(nameAfterClick, "first.dach");
    // The chosen path is the full Windows form, with backslashes and the name's UTF-8 bytes.
    EXPECT_EQ(request.chosen,
              (std::vector<std::string>{tree.windowsRoot + "\\D\xC3\xA4"
                                                           "cher\\Nord\\first.dach"}));
    // filter reports the type that was selected at OK, here index 0 again.
    EXPECT_EQ(request.filter, 0);
    EXPECT_TRUE(request.checkButtons.at(0).checked);
}

TEST(StationFileDialog, TheNameFieldEntersFoldersAndTakesNamesItCannotSpell) {
    const Tree tree;
    struct Case {
        const char* what;
        bool multiSelect;
        std::vector<std::string> typed; // typed one after the other, each followed by OK
        const char* clicked;            // an entry clicked before the last OK, or null
        std::vector<std::string> chosen;
    };
    // A typed folder name is entered instead of ending the dialog, and ".." goes up. In
    // single-select mode a quoted list is refused and the dialog stays open for the next name. A
    // '?' entry chosen from the list yields the real file name.
    const Case cases[] = {
        {"a folder typed is entered, then a name",
         false,
         {"archiv", "neu.dach"},
         nullptr,
         {tree.windowsRoot + "\\archiv\\neu.dach"}},
        {"up and a full path",
         false,
         {"..", tree.windowsRoot + "\\plan.dach"},
         nullptr,
         {tree.windowsRoot + "\\plan.dach"}},
        {"several names in quotes",
         true,
         {"\"plan.dach\" \"Anbau.DACH\""},
         nullptr,
         {tree.windowsRoot + "\\plan.dach", tree.windowsRoot + "\\Anbau.DACH"}},
        {"several names where one may be chosen: nothing taken",
         false,
         {"\"plan.dach\" \"Anbau.DACH\"", "plan.dach"},
         nullptr,
         {tree.windowsRoot + "\\plan.dach"}},
        {"a name outside Windows-1252 from the list",
         false,
         {},
         "?\xF3"
         "d?.dach",
         {tree.windowsRoot + "\\\xC5\x81\xC3\xB3"
                             "d\xC5\xBA.dach"}},
    };
    for (const Case& c : cases) {
        krd::test::ScopedPresenter presenter;
        // Each OK either keeps the dialog open or ends it; the final OK must end it with IDOK.
        presenter->QueueDialogAction([&](HWND dialog) {
            for (const std::string& text : c.typed) {
                SetDlgItemTextA(dialog, kName, text.c_str());
                Press(dialog, IDOK);
            }
            if (c.clicked != nullptr) {
                Click(dialog, c.clicked, LBN_SELCHANGE);
                Press(dialog, IDOK);
            }
        });
        krd::FileDialogRequest request = Request(tree);
        // multiSelect decides whether quoted names are split into several chosen paths.
        request.multiSelect = c.multiSelect;
        EXPECT_EQ(krd::ShowStationFileDialog(request), IDOK) << c.what;
        EXPECT_EQ(request.chosen, c.chosen) << c.what;
    }
}

TEST(StationFileDialog, CancelKeepsTheTicksAndChoosesNothing) {
    const Tree tree;
    krd::test::ScopedPresenter presenter;
    presenter->QueueDialogAction([&](HWND dialog) {
        // request.fileName pre-fills the name field.
        EXPECT_EQ(ItemText(dialog, kName), "vorschlag.dach");
        CheckDlgButton(dialog, 1000, BST_CHECKED);
        Press(dialog, IDCANCEL);
    });
    krd::FileDialogRequest request = Request(tree);
    request.fileName = "vorschlag.dach";
    EXPECT_EQ(krd::ShowStationFileDialog(request), IDCANCEL);
    EXPECT_TRUE(request.chosen.empty());
    // Cancel leaves chosen empty but still writes the tick state back.
    EXPECT_TRUE(request.checkButtons.at(0).checked);
}

} // namespace
