// SafeReplaceTest.cpp: replacing a saved file by its temporary copy never loses the original,
// whichever step fails.
#include "FaultInjection.h"
#include "support/TestEnvironment.h"

#include <krd/krd.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

using krd::test::ReadFileBytes;
using krd::test::WriteFileBytes;

// These are the six texts the replace is expected to put into error, one for each step that can
// fail. They are compared byte for byte with what the library writes, 8-bit characters included.
const char* const kOpenBackup = "Alte Bak-Datei kann nicht f\xFCr Umbenennen ge\xF6"
                                "ffnet werden.";
const char* const kOpenReal = "Alte Original-Datei kann nicht f\xFCr Umbenennen ge\xF6"
                              "ffnet werden.";
const char* const kOpenTemp = "Alte Temp-Datei kann nicht f\xFCr Umbenennen ge\xF6"
                              "ffnet werden.";
const char* const kDeleteBackup = "Alte Bak-Datei kann nicht f\xFCr Umbenennen gel\xF6scht werden.";
const char* const kRenameReal = "Alte Original-Datei kann nicht zu BAK umbenannt werden.";
const char* const kRenameTemp = "Alte Temp-Datei kann nicht zu Original-Datei umbenannt werden.";

// Turns a host path into the Windows form the library is given: Z: in front and each "/" as "\".
std::string Windows(const std::string& linuxPath) {
    std::string path = "Z:" + linuxPath;
    for (char& ch : path)
        if (ch == '/')
            ch = '\\';
    return path;
}

class SafeReplace : public testing::Test {
protected:
    // MakeTempFolder supplies the folder for the test; Prepare empties and refills it before each
    // case.
    void SetUp() override { m_folder = krd::test::MakeTempFolder("ersetzen"); }

    // Writes "NEU" to plan.tmp, "ORIGINAL" to plan.dat when withReal is set and "ALTBAK" to
    // plan.bak when withBackup is set, so each file's content shows where it came from.
    void Prepare(bool withBackup, bool withReal = true) {
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        if (withReal)
            WriteFileBytes(Host("plan.dat"), "ORIGINAL");
        WriteFileBytes(Host("plan.tmp"), "NEU");
        if (withBackup)
            WriteFileBytes(Host("plan.bak"), "ALTBAK");
    }

    // The real, temporary and backup files all lie in m_folder; fullPath is passed on as the
    // library's last argument.
    bool Replace(CString& error, bool fullPath = true) {
        return MoveTempFileToRealFileUsingFileHandle(Path("plan.dat"), Path("plan.tmp"),
                                                     Path("plan.bak"), error, fullPath);
    }

    std::string Host(const std::string& name) const { return m_folder + "/" + name; }
    CString Path(const std::string& name) const { return Windows(Host(name)).c_str(); }
    // A missing file reads as "<fehlt>", which no prepared file holds, so absence can be compared
    // like content.
    std::string Content(const std::string& name) const {
        return std::filesystem::exists(Host(name)) ? ReadFileBytes(Host(name)) : "<fehlt>";
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::string m_folder;
};

TEST_F(SafeReplace, ReplacesAndKeepsTheFormerFileAsBackup) {
    struct Case {
        bool withBackup;
        bool withReal;
        bool fullPath;
        std::string backupAfter;
    };
    // backupAfter is what plan.bak must hold afterwards: the former real file, or an empty file
    // when there was no real file.
    const Case cases[] = {
        {true, true, true, "ORIGINAL"},
        {false, true, true, "ORIGINAL"}, // no backup yet: its steps are skipped
        {true, true, false, "ORIGINAL"}, // new names given as file names only
        {false, false, true, ""},        // the first save leaves an empty backup
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.withBackup << c.withReal << c.fullPath);
        Prepare(c.withBackup, c.withReal);
        // error is preset so the test can check that a successful replace leaves it as it was.
        CString error = "unber\xFChrt";
        EXPECT_TRUE(Replace(error, c.fullPath));
        EXPECT_EQ(error, "unber\xFChrt");
        EXPECT_EQ(Content("plan.dat"), "NEU");
        EXPECT_EQ(Content("plan.bak"), c.backupAfter);
        // Only two names remain, because the temporary file was renamed to the real name.
        EXPECT_EQ(Names(), (std::set<std::string>{"plan.bak", "plan.dat"}));
    }
}

TEST_F(SafeReplace, HeldOrMissingFilesStopBeforeAnythingChanges) {
    struct Case {
        std::string held; // a file another handle keeps open, or "" for none
        bool removeTemp;
        const char* error;
    };
    // Each case names the file another handle holds open, or removes the temporary file, together
    // with the error text the replace must stop with; every file keeps its prepared content.
    const Case cases[] = {
        {"plan.bak", false, kOpenBackup},
        {"plan.dat", false, kOpenReal},
        {"plan.tmp", false, kOpenTemp},
        {"", true, kOpenTemp}, // a missing temporary file would empty the real one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Prepare(true);
        if (c.removeTemp)
            std::filesystem::remove(Host("plan.tmp"));
        CFile holder;
        if (!c.held.empty()) {
            // The holder stays open until the end of the loop body, so it covers the whole
            // replace.
            ASSERT_TRUE(holder.Open(Path(c.held), CFile::modeRead | CFile::shareDenyNone));
        }
        CString error;
        EXPECT_FALSE(Replace(error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(Content("plan.dat"), "ORIGINAL");
        EXPECT_EQ(Content("plan.bak"), "ALTBAK");
        EXPECT_EQ(Content("plan.tmp"), c.removeTemp ? "<fehlt>" : "NEU");
    }
    // Without a real file and with no temporary file, no empty real file is left behind.
    Prepare(false, false);
    std::filesystem::remove(Host("plan.tmp"));
    CString error;
    EXPECT_FALSE(Replace(error));
    // An empty folder shows that neither a real file nor a backup was created.
    EXPECT_TRUE(Names().empty());
}

TEST_F(SafeReplace, FilesInDifferentFoldersAreNotMoved) {
    Prepare(true);
    std::filesystem::create_directory(Host("anders"));
    WriteFileBytes(Host("anders/plan.tmp"), "NEU");
    struct Case {
        CString temp;
        CString backup;
        const char* error;
    };
    // Each case puts either the backup or the temporary file in the subfolder anders, so a rename
    // across folders is refused. With the backup elsewhere, renaming the real file to the backup
    // fails; with the temporary file elsewhere, renaming it to the real name fails.
    const Case cases[] = {
        {Path("plan.tmp"), Path("anders\\plan.bak"), kRenameReal},
        {Path("anders\\plan.tmp"), Path("plan.bak"), kRenameTemp},
    };
    for (const Case& c : cases) {
        CString error;
        EXPECT_FALSE(
            MoveTempFileToRealFileUsingFileHandle(Path("plan.dat"), c.temp, c.backup, error, true));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(Content("plan.dat"), "ORIGINAL");
        EXPECT_EQ(Content("plan.bak"), "ALTBAK") << "the backup is not deleted for nothing";
        EXPECT_EQ(Content("anders/plan.tmp"), "NEU");
    }
}

TEST_F(SafeReplace, NamesInAnotherCaseReachTheSameFiles) {
    Prepare(true);
    CString error;
    // The names are given in other cases than the files on disk.
    EXPECT_TRUE(MoveTempFileToRealFileUsingFileHandle(Path("PLAN.DAT"), Path("Plan.Tmp"),
                                                      Path("plan.BAK"), error, true));
    // As on Windows the renamed files take the names as the caller spelled them.
    EXPECT_EQ(Names(), (std::set<std::string>{"PLAN.DAT", "plan.BAK"}));
    EXPECT_EQ(Content("plan.BAK"), "ORIGINAL");
    EXPECT_EQ(Content("PLAN.DAT"), "NEU");
}

// Every file-system call the replace makes is made to fail once, one run per call: whatever
// fails, the original and the new content survive, and a failure names its step.
TEST_F(SafeReplace, AFailureAtEveryStepNeverLosesTheOriginal) {
    // These are all the error texts the replace may report; each failed run must give one of them.
    const std::set<std::string> sixTexts = {kOpenBackup,   kOpenReal,   kOpenTemp,
                                            kDeleteBackup, kRenameReal, kRenameTemp};
    for (const bool withBackup : {true, false}) {
        std::set<std::string> seen;
        // failingCall numbers the file-system call to fail, counting from 1 upward, with one run
        // per number.
        int failingCall = 1;
        for (;; ++failingCall) {
            SCOPED_TRACE(testing::Message()
                         << "backup " << withBackup << ", failing call " << failingCall);
            Prepare(withBackup);
            CString error;
            krd::test::ArmFileSystemFault(failingCall);
            const bool replaced = Replace(error);
            // Disarming right after the replace keeps the checks below, which also call stat and
            // open, from being counted or made to fail.
            const int calls = krd::test::DisarmFileSystemFault();

            // A run can still succeed, as the last one does when its number lies past all of the
            // replace's calls; then the whole result must be in place.
            if (replaced) {
                EXPECT_EQ(Content("plan.dat"), "NEU");
                EXPECT_EQ(Content("plan.bak"), "ORIGINAL");
                EXPECT_EQ(Content("plan.tmp"), "<fehlt>");
            } else {
                seen.insert(error.GetString());
                EXPECT_EQ(sixTexts.count(error.GetString()), 1u) << error.GetString();
                EXPECT_EQ(Content("plan.dat"), "ORIGINAL");
                EXPECT_EQ(Content("plan.tmp"), "NEU");
                const std::string backup = Content("plan.bak");
                // After a failure the backup is either gone or still as prepared; when no backup
                // was prepared it must still be missing.
                EXPECT_TRUE(backup == "<fehlt>" || backup == (withBackup ? "ALTBAK" : "<fehlt>"))
                    << backup;
            }
            // No file with any other name may be left behind.
            for (const std::string& name : Names())
                EXPECT_TRUE(name == "plan.dat" || name == "plan.tmp" || name == "plan.bak") << name;
            // No handle stays open: every file can be held exclusively again.
            for (const char* name : {"plan.dat", "plan.tmp", "plan.bak"}) {
                if (Content(name) == "<fehlt>")
                    continue;
                CFile file;
                // An exclusive open fails if a handle from the replace is still open.
                EXPECT_TRUE(file.Open(Path(name), CFile::modeReadWrite | CFile::shareExclusive))
                    << name;
            }
            // The run just made counted fewer calls than its number, so its fault never fired and
            // every number has been tried.
            if (calls < failingCall)
                break; // this run went through without meeting its fault: every call was tried
        }
        // The loop ends only after a run that counted fewer calls than its number, so passing 20
        // shows the replace made at least 20 counted calls.
        EXPECT_GT(failingCall, 20);
        std::set<std::string> expected = sixTexts;
        // Without a backup, the steps that open and delete it are skipped, so those two texts
        // cannot appear.
        if (!withBackup) {
            expected.erase(kOpenBackup);
            expected.erase(kDeleteBackup);
        }
        EXPECT_EQ(seen, expected) << "a failure was shown at every step";
    }
}

} // namespace
