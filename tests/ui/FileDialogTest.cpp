// The open and save dialogs: the question the presenter gets, the answer in the block, the
// flags that make the dialog ask again, and the current folder afterwards.
#include "RecordingWindow.h"

#include <krd/platform/system/CurrentDirectory.h>
#include <krd/platform/ui/FileDialog.h>

#include <gtest/gtest.h>

#include "support/ScriptedPresenter.h"
#include "support/TestEnvironment.h"

#include <cstring>
#include <string>
#include <vector>

using krd::test::MakeTempFolder;
using krd::test::WindowsFormOf;
using krd::test::WriteFileBytes;

namespace {

/// A folder with the files a.txt, b.txt and plan.dach; its Windows form.
struct Files {
    // Declared before windowsFolder, so it is set first; windowsFolder depends on it through
    // member order.
    std::string folder = MakeTempFolder("dialog");
    std::string windowsFolder = WindowsFormOf(folder);
    // Each file holds a single "x"; the tests only need the files to exist.
    Files() {
        for (const char* name : {"a.txt", "b.txt", "plan.dach"})
            WriteFileBytes(folder + "/" + name, "x");
    }
    // Joins with a backslash because answers are compared in Windows form.
    std::string Path(const std::string& name) const { return windowsFolder + "\\" + name; }
};

std::string CurrentFolder() {
    char buffer[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, buffer);
    return buffer;
}

// An open-file block whose lpstrFile and lpstrFileTitle point into its own arrays, so it must stay
// where it is while a dialog call uses it.
struct Block {
    char file[MAX_PATH] = {};
    char title[64] = {};
    OPENFILENAMEA ofn{};
    Block() {
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFile = file;
        ofn.nMaxFile = MAX_PATH;
        ofn.lpstrFileTitle = title;
        // The title buffer holds 63 characters plus the terminator.
        ofn.nMaxFileTitle = sizeof title;
    }
};

TEST(FileDialog, TheAnswerIsWrittenIntoTheBlock) {
    const Files files;
    struct Case {
        const char* what;
        DWORD flags;
        std::vector<std::string> chosen;
        // Also the number of characters the dialog may write, terminator included.
        DWORD size; // nMaxFile
        BOOL result;
        DWORD error;
        std::string file; // lpstrFile up to the size of the answer
        WORD offset, extension;
        std::string title;
    };
    const std::string a = files.Path("a.txt");
    // The name starts one past the backslash after the folder; with a folder of "C:\T" (4
    // characters) it is 5, and the extension of "a.txt" is 2 further, at 7.
    const WORD nameAt = WORD(files.windowsFolder.size() + 1);
    // A multi-file answer is the folder, then each name, each ended by a NUL, and an extra NUL
    // ends the list.
    const std::string list = files.windowsFolder + '\0' + "a.txt" + '\0' + "b.txt" + '\0' + '\0';
    const Case cases[] = {
        {"one file", 0, {a}, MAX_PATH, TRUE, 0, a + '\0', nameAt, WORD(nameAt + 2), "a.txt"},
        {"one file of several allowed: its path and the list's end",
         OFN_ALLOWMULTISELECT,
         {a},
         MAX_PATH,
         TRUE,
         0,
         a + '\0' + '\0',
         nameAt,
         WORD(nameAt + 2),
         "a.txt"},
        {"two files: the folder, then the names",
         OFN_ALLOWMULTISELECT,
         {a, files.Path("b.txt")},
         MAX_PATH,
         TRUE,
         0,
         list,
         nameAt,
         0,
         ""},
        {"two files where one was asked for",
         0,
         {a, files.Path("b.txt")},
         MAX_PATH,
         FALSE,
         FNERR_INVALIDFILENAME,
         "",
         0,
         0,
         ""},
        {"files of two folders",
         OFN_ALLOWMULTISELECT,
         {a, "C:\\b.txt"},
         MAX_PATH,
         FALSE,
         FNERR_INVALIDFILENAME,
         "",
         0,
         0,
         ""},
        {"a relative answer", 0, {"a.txt"}, MAX_PATH, FALSE, FNERR_INVALIDFILENAME, "", 0, 0, ""},
        {"a buffer one too small: the size needed in its first two bytes",
         0,
         {a},
         DWORD(a.size()),
         FALSE,
         FNERR_BUFFERTOOSMALL,
         std::string(1, char(a.size() + 1)) + '\0',
         0,
         0,
         ""},
    };
    for (const Case& c : cases) {
        krd::test::ScopedPresenter presenter;
        presenter->QueueChosenFiles(c.chosen);
        Block block;
        // OFN_NOCHANGEDIR keeps the process's current folder unchanged from case to case.
        block.ofn.Flags = c.flags | OFN_NOCHANGEDIR;
        block.ofn.nMaxFile = c.size;
        EXPECT_EQ(GetOpenFileNameA(&block.ofn), c.result) << c.what;
        EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
        // Compares exactly as many bytes as the expected string has, embedded NULs included, which
        // the single-file and list answers need.
        EXPECT_EQ(std::string(block.file, c.file.size()), c.file) << c.what;
        // A failed call leaves offsets and title undefined for this test, so only the buffer and
        // the error are checked.
        if (!c.result)
            continue;
        EXPECT_EQ(block.ofn.nFileOffset, c.offset) << c.what;
        EXPECT_EQ(block.ofn.nFileExtension, c.extension) << c.what;
        EXPECT_EQ(std::string(block.title), c.title) << c.what;
    }
}

TEST(FileDialog, ThePresenterIsAskedWhatTheBlockAsks) {
    const Files files;
    struct Case {
        const char* what;
        bool open;
        const char* title;
        std::string file, initialFolder;
        DWORD filterIndex;
        std::string wantedTitle, wantedFolder, wantedName;
        int wantedFilter;
    };
    // Rows with a null title expect the dialog's default title for open or save; an empty wanted
    // folder means the current folder.
    const Case cases[] = {
        {"open, defaults", true, nullptr, "", "", 0,
         "\xC3\x96"
         "ffnen",
         "", "", 0},
        {"save, defaults", false, nullptr, "", "", 0, "Speichern unter", "", "", 0},
        {"its title and start folder, the second filter", true, "Dach laden", "plan.dach",
         files.windowsFolder, 2, "Dach laden", files.windowsFolder, "plan.dach", 1},
        {"a proposed name with a folder starts there", true, nullptr, files.Path("plan.dach"),
         "C:\\", 1,
         "\xC3\x96"
         "ffnen",
         files.windowsFolder, "plan.dach", 0},
        {"a filter index beyond the list: the first", true, nullptr, "", "", 7,
         "\xC3\x96"
         "ffnen",
         "", "", 0},
    };
    // Pairs of description and pattern, each NUL-ended, with the literal's own terminator ending
    // the list; the description is given as 8-bit bytes.
    const char filters[] = "D\xE4"
                           "cher\0*.dach\0Alle Dateien\0*.*\0";
    for (const Case& c : cases) {
        krd::test::ScopedPresenter presenter;
        Block block;
        std::strcpy(block.file, c.file.c_str());
        block.ofn.lpstrTitle = c.title;
        block.ofn.lpstrInitialDir = c.initialFolder.empty() ? nullptr : c.initialFolder.c_str();
        block.ofn.lpstrFilter = filters;
        // The block's index counts from 1 while the request's filter counts from 0: 2 becomes 1,
        // and 0, 1 or an index past the list become 0.
        block.ofn.nFilterIndex = c.filterIndex;
        block.ofn.Flags = OFN_FILEMUSTEXIST;
        // Nothing is queued on the presenter, so every dialog is expected to end as a cancel:
        // FALSE with an extended error of 0.
        EXPECT_FALSE(c.open ? GetOpenFileNameA(&block.ofn) : GetSaveFileNameA(&block.ofn));
        EXPECT_EQ(CommDlgExtendedError(), 0u) << c.what << ": cancelled";
        const auto asked = presenter->FileDialogs();
        ASSERT_EQ(asked.size(), 1u) << c.what;
        const krd::FileDialogRequest& request = asked.front();
        EXPECT_EQ(request.open, c.open) << c.what;
        EXPECT_EQ(request.title, c.wantedTitle) << c.what;
        EXPECT_EQ(request.folder, c.wantedFolder.empty() ? CurrentFolder() : c.wantedFolder)
            << c.what;
        EXPECT_EQ(request.fileName, c.wantedName) << c.what;
        EXPECT_EQ(request.filter, c.wantedFilter) << c.what;
        EXPECT_EQ(request.flags, DWORD(OFN_FILEMUSTEXIST)) << c.what;
        ASSERT_EQ(request.filters.size(), 2u) << c.what;
        // The description reaches the request as a different byte sequence from the 8-bit one in
        // the block.
        EXPECT_EQ(request.filters[0].description, "D\xC3\xA4"
                                                  "cher")
            << c.what;
        EXPECT_EQ(request.filters[0].patterns, "*.dach") << c.what;
        EXPECT_EQ(request.filters[1].patterns, "*.*") << c.what;
    }
}

TEST(FileDialog, AnAnswerTheFlagsForbidIsToldAndAskedAgain) {
    const Files files;
    struct Case {
        const char* what;
        bool open;
        DWORD flags;
        const char* defaultExtension;
        std::string first;
        // The second answer is queued only when a new answer is needed; an empty one means the
        // first answer is accepted once the box is answered.
        int boxAnswer; // to the box about the first answer
        std::string second;
        std::string result;
        bool extensionDifferent;
    };
    // Traced: "neu" with default extension "dach" comes back as "neu.dach", while "a.txt" keeps
    // its own extension and sets OFN_EXTENSIONDIFFERENT.
    const Case cases[] = {
        {"open: the file must exist", true, OFN_FILEMUSTEXIST, nullptr, files.Path("fehlt.txt"),
         IDOK, files.Path("a.txt"), files.Path("a.txt"), false},
        {"open: the folder must exist", true, OFN_PATHMUSTEXIST, nullptr,
         files.windowsFolder + "\\fehlt\\a.txt", IDOK, files.Path("neu.txt"), files.Path("neu.txt"),
         false},
        {"open: create it? no", true, OFN_CREATEPROMPT, nullptr, files.Path("neu.txt"), IDNO,
         files.Path("b.txt"), files.Path("b.txt"), false},
        {"save: replace it? no", false, OFN_OVERWRITEPROMPT, "dach", files.Path("plan.dach"), IDNO,
         files.Path("neu"), files.Path("neu.dach"), false},
        {"save: replace it? yes", false, OFN_OVERWRITEPROMPT, "dach", files.Path("plan"), IDYES, "",
         files.Path("plan.dach"), false},
        {"save: another extension is kept and noted", false, OFN_OVERWRITEPROMPT, "dach",
         files.Path("a.txt"), IDYES, "", files.Path("a.txt"), true},
    };
    for (const Case& c : cases) {
        krd::test::ScopedPresenter presenter;
        presenter->QueueChosenFiles({c.first});
        presenter->QueueAnswer(c.boxAnswer);
        if (!c.second.empty())
            presenter->QueueChosenFiles({c.second});
        Block block;
        block.ofn.Flags = c.flags | OFN_NOCHANGEDIR;
        block.ofn.lpstrDefExt = c.defaultExtension;
        EXPECT_TRUE(c.open ? GetOpenFileNameA(&block.ofn) : GetSaveFileNameA(&block.ofn)) << c.what;
        EXPECT_EQ(std::string(block.file), c.result) << c.what;
        // Each case is expected to raise exactly one box, about the first answer, whether or not
        // the dialog asks again.
        EXPECT_EQ(presenter->Boxes().size(), 1u) << c.what;
        EXPECT_EQ(presenter->FileDialogs().size(), c.second.empty() ? 1u : 2u) << c.what;
        EXPECT_EQ((block.ofn.Flags & OFN_EXTENSIONDIFFERENT) != 0, c.extensionDifferent) << c.what;
    }
}

TEST(FileDialog, APersonWhoNeverGivesAnAcceptableAnswerEndsTheDialog) {
    krd::test::ScopedPresenter presenter;
    // Queues 100 answers that can never satisfy OFN_FILEMUSTEXIST; the expected failure code, not
    // a cancel's 0, shows that the dialog ends the asking itself.
    for (int i = 0; i < 100; ++i)
        presenter->QueueChosenFiles({"Z:\\fehlt\\nirgends.txt"});
    Block block;
    block.ofn.Flags = OFN_FILEMUSTEXIST;
    EXPECT_FALSE(GetOpenFileNameA(&block.ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_DIALOGFAILURE));
}

TEST(FileDialog, TheCurrentFolderFollowsTheChoiceUnlessTheBlockSaysNot) {
    const Files files;
    const std::string before = CurrentFolder();
    ASSERT_NE(before, files.windowsFolder);
    // NOCHANGEDIR comes first, so the folder checked as unchanged is the one from before any
    // choice.
    for (const DWORD flags : {DWORD(OFN_NOCHANGEDIR), DWORD(0)}) {
        krd::test::ScopedPresenter presenter;
        presenter->QueueChosenFiles({files.Path("a.txt")});
        Block block;
        block.ofn.Flags = flags;
        ASSERT_TRUE(GetOpenFileNameA(&block.ofn));
        // Without the flag the current folder becomes the chosen file's folder.
        EXPECT_EQ(CurrentFolder(), flags ? before : files.windowsFolder) << flags;
    }
}

TEST(FileDialog, UnicodeNamesComeBackWholeInUtf16AndWithQuestionMarksIn8Bits) {
    const std::string folder = MakeTempFolder("unicode");
    WriteFileBytes(folder + "/\xC5\x81\xC3\xB3"
                            "d\xC5\xBA.txt",
                   "x"); // Łódź.txt
    const std::string chosen = WindowsFormOf(folder) + "\\\xC5\x81\xC3\xB3"
                                                       "d\xC5\xBA.txt";
    krd::test::ScopedPresenter presenter;
    presenter->QueueChosenFiles({chosen});
    // Two answers are queued, one for the UTF-16 call and one for the 8-bit call below.
    presenter->QueueChosenFiles({chosen});

    WCHAR wide[MAX_PATH] = {};
    OPENFILENAMEW wideBlock{};
    wideBlock.lStructSize = sizeof wideBlock;
    wideBlock.lpstrFile = wide;
    wideBlock.nMaxFile = MAX_PATH;
    wideBlock.Flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
    ASSERT_TRUE(GetOpenFileNameW(&wideBlock));
    // nFileOffset counts UTF-16 units into the wide buffer, so the name runs from there to the
    // NUL.
    const std::u16string name(wide + wideBlock.nFileOffset);
    EXPECT_EQ(name, u"\u0141\u00F3d\u017A.txt");

    Block block;
    block.ofn.Flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
    ASSERT_TRUE(GetOpenFileNameA(&block.ofn));
    // In the 8-bit title, characters the code page cannot hold come back as '?' while the others
    // keep their 8-bit form.
    EXPECT_EQ(std::string(block.title), "?\xF3"
                                        "d?.txt");
}

TEST(FileDialog, ItsOwnerTakesNoInputWhileItIsUpAndNobodyHeadlessChooses) {
    const HWND frame = krd::test::Recorder::Create("frame");
    BOOL enabledDuringDialog = TRUE;
    {
        krd::test::ScopedPresenter presenter;
        // The answer runs while the dialog is up, so it records whether the owner was disabled at
        // that moment.
        presenter->QueueFileDialogAnswer([&](krd::FileDialogRequest&) {
            enabledDuringDialog = IsWindowEnabled(frame);
            return IDCANCEL;
        });
        Block block;
        block.ofn.hwndOwner = frame;
        EXPECT_FALSE(GetSaveFileNameA(&block.ofn));
    }
    // The presenter's scope has ended here; the owner must have been disabled during the dialog
    // and enabled again after it.
    EXPECT_FALSE(enabledDuringDialog);
    EXPECT_TRUE(IsWindowEnabled(frame));
    // The default presenter: no person at a headless station, so the dialog is cancelled.
    Block block;
    EXPECT_FALSE(GetOpenFileNameA(&block.ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // A structure size of 12 is rejected before anything is asked, and the extended error says so.
    block.ofn.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameA(&block.ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
    DestroyWindow(frame);
}

} // namespace
