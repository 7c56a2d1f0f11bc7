// The library's file dialogs: start folder and proposed name, the current folder that stays,
// the warning about names the 8-bit functions cannot reach, the "Archivierung" box and the list
// of several chosen files.
#include <krd/panes/CBaseFileDialog.h>
#include <krd/panes/CMultiSelectFileDialog.h>
#include <krd/platform/system/CurrentDirectory.h>
#include <krd/settings/ProgrammEinstellung.h>

#include <gtest/gtest.h>

#include "support/ScriptedPresenter.h"
#include "support/TestEnvironment.h"

#include <memory>
#include <string>
#include <vector>

using krd::test::MakeTempFolder;
using krd::test::WindowsFormOf;
using krd::test::WriteFileBytes;

namespace {

// Reads the process's current folder in Windows form; the tests compare it with windowsFolder to
// see that no dialog moved it.
std::string CurrentFolder() {
    char buffer[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, buffer);
    return buffer;
}

/// A work folder made the current folder, with plan.dach and dach.txt in it.
struct FileDialogs : ::testing::Test {
    // Each test gets a folder of its own; members are set before SetUp runs, so SetUp can already
    // write into it.
    std::string folder = MakeTempFolder("files");
    std::string windowsFolder = WindowsFormOf(folder);
    void SetUp() override {
        WriteFileBytes(folder + "/plan.dach", "x");
        WriteFileBytes(folder + "/dach.txt", "x");
        // A fatal failure here makes gtest skip the test body, so no test runs against some other
        // current folder.
        ASSERT_TRUE(SetCurrentDirectoryA(windowsFolder.c_str()));
    }
    // Builds the backslash form the dialogs report, e.g. Path("plan.dach") gives windowsFolder +
    // "\plan.dach".
    std::string Path(const std::string& name) const { return windowsFolder + "\\" + name; }
};

TEST_F(FileDialogs, TheDialogStartsInTheCurrentFolderOrInThatOfTheProposedName) {
    struct Case {
        const char* what;
        const char* fileName;
        std::string folder, name;
    };
    // The start folder is the current folder when the name has none; a relative folder is joined
    // onto the current one with its slashes turned round ("daten/alt/plan.dach" gives
    // windowsFolder\daten\alt); a full name keeps its own folder.
    const Case cases[] = {
        {"no name", nullptr, windowsFolder, ""},
        {"a bare name", "plan.dach", windowsFolder, "plan.dach"},
        {"a relative name with forward slashes", "daten/alt/plan.dach",
         windowsFolder + "\\daten\\alt", "plan.dach"},
        {"a full name", "C:/Projekte/plan.dach", "C:\\Projekte", "plan.dach"},
    };
    for (const Case& c : cases) {
        // A new presenter for each case, so FileDialogs() holds only this case's request; with no
        // answer queued the dialog ends with IDCANCEL.
        krd::test::ScopedPresenter presenter;
        CBaseFileDialog dialog(TRUE, "dach", c.fileName);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.what;
        const auto asked = presenter->FileDialogs();
        ASSERT_EQ(asked.size(), 1u) << c.what;
        EXPECT_EQ(asked[0].folder, c.folder) << c.what;
        EXPECT_EQ(asked[0].fileName, c.name) << c.what;
        // OFN_NOCHANGEDIR is asked for in every case, which is how the current folder stays put
        // after the dialog.
        EXPECT_TRUE(asked[0].flags & OFN_NOCHANGEDIR) << c.what;
    }
    // A proposed name with a folder gets a buffer for long answers.
    EXPECT_EQ(CBaseFileDialog(TRUE, nullptr, "a\\b.dach").m_ofn.nMaxFile, 2082u);
    // A name of 1502 characters with a folder gets a larger buffer than the short one above, so
    // the buffer size follows the proposed name's length.
    const std::string longName = "a\\" + std::string(1500, 'x');
    EXPECT_EQ(CBaseFileDialog(TRUE, nullptr, longName.c_str()).m_ofn.nMaxFile, 3006u);

    krd::test::ScopedPresenter presenter;
    // A folder name given to CPfadFileDialog is taken below the current folder, here
    // windowsFolder\daten.
    CPfadFileDialog inFolder("daten", TRUE);
    inFolder.DoModal();
    ASSERT_EQ(presenter->FileDialogs().size(), 1u);
    EXPECT_EQ(presenter->FileDialogs()[0].folder, windowsFolder + "\\daten");
}

TEST_F(FileDialogs, TheCurrentFolderStaysWhateverIsChosen) {
    const std::string elsewhere = MakeTempFolder("elsewhere");
    WriteFileBytes(elsewhere + "/plan.dach", "x");
    // Both the open and the save dialog, each choosing a file in a second folder.
    for (const BOOL open : {TRUE, FALSE}) {
        krd::test::ScopedPresenter presenter;
        presenter->QueueChosenFiles({WindowsFormOf(elsewhere) + "\\plan.dach"});
        // A save onto the existing elsewhere\plan.dach may ask whether to replace it; the queued
        // IDYES answers that.
        presenter->QueueAnswer(IDYES); // replace it
        CBaseFileDialog dialog(open, "dach");
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // The chosen file's folder is still reported although the current folder did not follow
        // it.
        EXPECT_EQ(dialog.GetFolderPath(), WindowsFormOf(elsewhere).c_str());
        EXPECT_EQ(CurrentFolder(), windowsFolder) << (open ? "open" : "save");
    }
}

TEST_F(FileDialogs, AChosenNameThe8BitFunctionsCannotReachIsNamedButKept) {
    WriteFileBytes(folder + "/\xC5\x81\xC3\xB3"
                            "d\xC5\xBA.dach",
                   "x"); // Łódź.dach
    const std::string unreachable = Path("\xC5\x81\xC3\xB3"
                                         "d\xC5\xBA.dach");
    krd::test::ScopedPresenter presenter;
    // Three chosen files with the unreachable name in the middle, to see that it keeps its place.
    presenter->QueueChosenFiles({Path("plan.dach"), unreachable, Path("dach.txt")});
    CMultiSelectFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const auto boxes = presenter->Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The name as the 8-bit functions see it, with question marks where its characters have no
    // 8-bit form; it appears both in the box and in the list of names.
    const CString path = (windowsFolder + "\\?\xF3"
                                          "d?.dach")
                             .c_str();
    EXPECT_EQ(boxes[0].text,
              "Die gew\xE4hlte Datei\n" + path +
                  "\nenth\xE4lt im Dateinamen UNICODE - Zeichen die nicht mit ANSI - Zeichen "
                  "kompatibel sind.\n\nDiese Datei ist erst nach Umbenennung verwendbar.\nTipp: "
                  "verwenden Sie keinerlei Sonderzeichen, nicht einmal Umlaute (z.B. \xE4, \xF6, "
                  "...).");
    // One box for the one unreachable name, shown as information; the file stays among the chosen
    // ones.
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));

    // The chosen names in their order, as full paths.
    std::vector<std::string> names;
    // GetNextPathName moves the position on and leaves it null after the last name, which ends the
    // loop.
    for (POSITION at = dialog.GetStartPosition(); at != nullptr;)
        names.push_back(dialog.GetNextPathName(at).GetString());
    EXPECT_EQ(names,
              (std::vector<std::string>{Path("plan.dach"), path.GetString(), Path("dach.txt")}));
    // Multi-select dialogs get the class's own buffer size in place of the one derived from a
    // proposed name.
    EXPECT_EQ(dialog.m_ofn.nMaxFile, CMultiSelectFileDialog::kMultiSelectBufferSize);
    // The first open dialog keeps the per-user setting of the check.
    EXPECT_EQ(
        CLokaleProgrammEinstellung::GetItem().Get("Allg", "PruefeDateinamenBeimOeffnen", 7, false),
        1);
}

TEST_F(FileDialogs, TheChosenFileIsTakenApart) {
    struct Case {
        std::string chosen;
        const char *name, *extension, *title;
    };
    // The title is the name without its extension; a name without a dot, such as "C:\ohne", has an
    // empty extension and a title equal to its name.
    const Case cases[] = {
        {Path("plan.dach"), "plan.dach", "dach", "plan"},
        {Path("dach.txt"), "dach.txt", "txt", "dach"},
        {"C:\\ohne", "ohne", "", "ohne"},
    };
    for (const Case& c : cases) {
        krd::test::ScopedPresenter presenter;
        presenter->QueueChosenFiles({c.chosen});
        // A save dialog without a default extension, so the chosen path comes back exactly as
        // given.
        CBaseFileDialog dialog(FALSE);
        ASSERT_EQ(dialog.DoModal(), IDOK) << c.chosen;
        EXPECT_EQ(dialog.GetPathName(), c.chosen.c_str());
        EXPECT_EQ(dialog.GetFileName(), c.name);
        EXPECT_EQ(dialog.GetFileExt(), c.extension);
        EXPECT_EQ(dialog.GetFileTitle(), c.title);
    }
}

/// Counts its archivings and notes its end.
struct Archiving : CBaseFileDialogArchivierungInterface {
    // Holds references to the test's counters, because the dialog deletes this object and the
    // counters must outlive it.
    explicit Archiving(int& archived, bool& deleted, bool show = true)
        : archived(archived), deleted(deleted), show(show) {}
    ~Archiving() override { deleted = true; }
    void DoArchivierung() override { ++archived; }
    // Decides whether the dialog adds the "Archivierung" box at all.
    bool ShowOption() override { return show; }
    int& archived;
    bool& deleted;
    bool show;
};

TEST_F(FileDialogs, ArchivingIsOfferedInNewStyleDialogsAndRunsWhenTickedAndSaved) {
    struct Case {
        const char* what;
        BOOL newStyle;
        bool showOption;
        int startTick;
        bool personTicks; // the person's tick at the end
        bool ok;
        bool boxShown;
        int archived;
    };
    // Archiving runs only when the box is shown, ticked at the end, and the dialog ends with OK;
    // in every other case the count stays 0.
    const Case cases[] = {
        {"ticked by the person, saved", TRUE, true, 0, true, true, true, 1},
        {"ticked from the start, saved", TRUE, true, 1, true, true, true, 1},
        {"cleared by the person", TRUE, true, 1, false, true, true, 0},
        {"ticked, but cancelled", TRUE, true, 0, true, false, true, 0},
        {"old-style dialog: no box, the object goes", FALSE, true, 1, true, true, false, 0},
        {"the object wants no box", TRUE, false, 1, true, true, false, 0},
    };
    for (const Case& c : cases) {
        int archived = 0;
        bool deleted = false;
        {
            krd::test::ScopedPresenter presenter;
            // The queued answer plays the person: it sets each check box to personTicks and
            // chooses neu.dach.
            presenter->QueueFileDialogAnswer([&](krd::FileDialogRequest& request) {
                for (auto& box : request.checkButtons)
                    box.checked = c.personTicks;
                request.chosen = {Path("neu.dach")};
                return c.ok ? IDOK : IDCANCEL;
            });
            // The last argument picks the new-style dialog; only that one can carry the box.
            CBaseFileDialog dialog(FALSE, "dach", nullptr, OFN_OVERWRITEPROMPT, nullptr, nullptr, 0,
                                   c.newStyle);
            auto* object = new Archiving(archived, deleted, c.showOption);
            // m_nChecked, set before handing the object over, gives the box its starting tick.
            object->m_nChecked = c.startTick;
            dialog.SetArchivierung(object);
            // When no box will be shown, SetArchivierung deletes the object at once, so object is
            // read below only when boxShown holds.
            EXPECT_EQ(deleted, !c.boxShown) << c.what;
            EXPECT_EQ(dialog.DoModal(), c.ok ? IDOK : IDCANCEL) << c.what;
            const auto asked = presenter->FileDialogs();
            ASSERT_EQ(asked.size(), 1u);
            ASSERT_EQ(asked[0].checkButtons.size(), c.boxShown ? 1u : 0u) << c.what;
            if (c.boxShown) {
                EXPECT_EQ(asked[0].checkButtons[0].id, 1000u);
                EXPECT_EQ(asked[0].checkButtons[0].label, "Archivierung");
                EXPECT_EQ(asked[0].checkButtons[0].checked, c.startTick != 0) << c.what;
                // After the dialog the person's tick has been written back into the object.
                EXPECT_EQ(object->m_nChecked != 0, c.personTicks) << c.what;
            }
            // Called in every case, so the cancelled and box-less cases show that it archives
            // nothing there.
            dialog.DoArchivierungNowBeiBedarf();
        }
        // Leaving the block destroyed the dialog, which deletes its object in every case.
        EXPECT_EQ(archived, c.archived) << c.what;
        EXPECT_TRUE(deleted) << c.what << ": the dialog deletes its object";
    }
}

// A second SetArchivierung deletes the new object at once; the first stays and runs its archiving
// exactly once.
TEST_F(FileDialogs, ASecondArchivingObjectIsDeletedAndTheFirstKept) {
    int archived = 0;
    bool firstDeleted = false, secondDeleted = false;
    krd::test::ScopedPresenter presenter;
    presenter->QueueFileDialogAnswer([&](krd::FileDialogRequest& request) {
        // at(0) makes a missing box fail the test instead of reading past the end.
        request.checkButtons.at(0).checked = true;
        request.chosen = {Path("neu.dach")};
        return IDOK;
    });
    CBaseFileDialog dialog(FALSE);
    dialog.SetArchivierung(new Archiving(archived, firstDeleted));
    dialog.SetArchivierung(new Archiving(archived, secondDeleted));
    EXPECT_FALSE(firstDeleted);
    EXPECT_TRUE(secondDeleted);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    dialog.DoArchivierungNowBeiBedarf();
    EXPECT_EQ(archived, 1);
    EXPECT_EQ(presenter->FileDialogs().at(0).checkButtons.size(), 1u);
}

} // namespace
