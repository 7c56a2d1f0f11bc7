// FehlerprotokolleTest.cpp: names of error protocols, parsing them back, listing in time order,
// deleting, the clean-up at program start and the mail that offers a protocol.
#include <krd/krd.h>

#include <gtest/gtest.h>

#include "TraceTestSupport.h"
#include "support/FrameworkExceptions.h"
#include "support/TestEnvironment.h"

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

using krd::test::DocumentsFolder;
using krd::test::DocumentsFolderWindows;

// Mirrors the library's protocol folder under the test's documents folder, with a trailing '/' so
// names can be appended.
std::string ProtocolFolder() {
    return DocumentsFolder() + "Korvalis/Fehlerprotokolle/";
}

/// Puts an empty file into the protocol folder (which the library creates).
void Touch(const std::string& name) {
    // Called only for its effect of creating the folder; the returned path is not used.
    GetPathFehlerprotokoll();
    krd::test::WriteFileBytes(ProtocolFolder() + name, "x");
}

// The base names, without path or suffix, in the order GetFehlerprotokolle hands them back.
std::vector<std::string> Listed() {
    CTraceDateinamenArray protocols;
    GetFehlerprotokolle(protocols);
    std::vector<std::string> names;
    for (INT_PTR i = 0; i < protocols.GetSize(); ++i)
        names.push_back(protocols[i]->m_strBasisDateiname.GetString());
    return names;
}

TEST(CTraceDateinamen, NewProtocolIsNamedAfterProgramAndTime) {
    CTraceDateinamen names;
    EXPECT_STREQ(names.m_strPfad,
                 (DocumentsFolderWindows() + "Korvalis\\Fehlerprotokolle\\").c_str());
    EXPECT_TRUE(std::filesystem::is_directory(ProtocolFolder())) << "the folder is created";
    EXPECT_STREQ(names.m_strProgrammname, "krd_test_diagnostics");
    // The expected name is program, year, five two-digit fields and a four-digit millisecond part
    // starting with 0, so milliseconds stay below 1000.
    EXPECT_TRUE(std::regex_match(names.m_strBasisDateiname.GetString(),
                                 std::regex(R"(krd_test_diagnostics_\d{4}(_\d\d){5}_0\d{3})")))
        << names.m_strBasisDateiname.GetString();
    EXPECT_EQ(names.GetInfoTraceDateiname(),
              names.m_strPfad + names.m_strBasisDateiname + "_info.txt");
    EXPECT_EQ(names.GetStackTraceDateiname(),
              names.m_strPfad + names.m_strBasisDateiname + "_mini.dmp");
    EXPECT_EQ(names.GetFullDumpStackTraceDateiname(),
              names.m_strPfad + names.m_strBasisDateiname + "_full.dmp");
    EXPECT_EQ(names.m_InfoTrace.GetDateiname(), names.GetInfoTraceDateiname());
    // The trace writes CR LF line endings, so 'Bericht\n' lands as 'Bericht\r\n'.
    names.m_InfoTrace.DoTrace("Bericht\n");
    EXPECT_EQ(krd::test::ReadFileBytes(ProtocolFolder() + names.m_strInfoDateiname.GetString()),
              "Bericht\r\n");

    // A copy keeps the base name and points its trace at the same file.
    CTraceDateinamen copy(names);
    EXPECT_EQ(copy.m_strBasisDateiname, names.m_strBasisDateiname);
    EXPECT_EQ(copy.m_InfoTrace.GetDateiname(), names.m_InfoTrace.GetDateiname());
}

TEST(CTraceDateinamen, SmallDumpNamesParseByTheStoredRules) {
    // As the cases expect, the seven numbers before '_mini.dmp' are the time and everything before
    // them, underscores and dots included, is the program name; the suffix matches in any case.
    // Rejected are month 13, a missing millisecond part, milliseconds of 1000, a doubled suffix,
    // the info suffix, an empty day and a non-digit second.
    const struct {
        const char* file;
        int parses;
        const char* program;
        SYSTEMTIME time;
    } cases[] = {
        {"C:\\P\\prog_2025_03_07_14_05_09_0042_mini.dmp", 1, "prog", {2025, 3, 0, 7, 14, 5, 9, 42}},
        {"C:\\P\\my_prog_2025_03_07_14_05_09_0042_mini.dmp",
         1,
         "my_prog",
         {2025, 3, 0, 7, 14, 5, 9, 42}},
        {"C:\\P\\a_b_c_2024_12_31_23_59_59_0999_mini.dmp",
         1,
         "a_b_c",
         {2024, 12, 0, 31, 23, 59, 59, 999}},
        {"C:\\P\\PROG_2025_03_07_14_05_09_0042_MINI.DMP", 1, "PROG", {2025, 3, 0, 7, 14, 5, 9, 42}},
        {"C:\\P\\prog.v2_2025_03_07_14_05_09_0042_mini.dmp",
         1,
         "prog.v2",
         {2025, 3, 0, 7, 14, 5, 9, 42}},
        {"C:\\P\\prog_2025_13_07_14_05_09_0042_mini.dmp", 0, "", {}},
        {"C:\\P\\prog_2025_03_07_14_05_09_mini.dmp", 0, "", {}},
        {"C:\\P\\prog_2025_03_07_14_05_09_1000_mini.dmp", 0, "", {}},
        {"C:\\P\\prog_2025_03_07_14_05_09_0042_mini.dmp_mini.dmp", 0, "", {}},
        {"C:\\P\\prog_2025_03_07_14_05_09_0042_info.txt", 0, "", {}},
        {"C:\\P\\prog_2025_03__14_05_09_0042_mini.dmp", 0, "", {}},
        {"C:\\P\\prog_2025_03_07_14_05_9x_0042_mini.dmp", 0, "", {}},
    };
    for (const auto& c : cases) {
        CTraceDateinamen names;
        ASSERT_EQ(names.InitFromMiniDmpFileName(c.file), c.parses) << c.file;
        if (!c.parses)
            continue;
        EXPECT_STREQ(names.m_strProgrammname, c.program) << c.file;
        EXPECT_STREQ(names.m_strPfad, "C:\\P\\");
        // SYSTEMTIME holds wDayOfWeek between month and day; the cases fill it with 0 and the
        // comparison leaves it out.
        const SYSTEMTIME& t = names.m_Zeit;
        EXPECT_EQ(std::vector<int>(
                      {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds}),
                  std::vector<int>({c.time.wYear, c.time.wMonth, c.time.wDay, c.time.wHour,
                                    c.time.wMinute, c.time.wSecond, c.time.wMilliseconds}))
            << c.file;
    }
    CTraceDateinamen names;
    // The full dump's name comes from swapping the suffix, with path and base kept.
    ASSERT_TRUE(names.InitFromMiniDmpFileName("C:\\P\\prog_2025_03_07_14_05_09_0042_mini.dmp"));
    EXPECT_STREQ(names.GetFullDumpStackTraceDateiname(),
                 "C:\\P\\prog_2025_03_07_14_05_09_0042_full.dmp");
}

TEST(Fehlerprotokolle, ListedOldestFirstAndEqualTimesKeepSearchOrder) {
    // Expected order: z (2024) first, then c, one millisecond before a and b; a and b share a time
    // and come out a before b although b was created first. The month 13 name, the info-only file
    // and the folder named like a dump are not listed.
    Touch("b_2025_03_07_14_05_09_0042_mini.dmp");
    Touch("a_2025_03_07_14_05_09_0042_mini.dmp");
    Touch("z_2024_12_31_23_59_59_0999_mini.dmp");
    Touch("c_2025_03_07_14_05_09_0041_mini.dmp");
    Touch("kaputt_2025_13_07_14_05_09_0042_mini.dmp");
    Touch("nur_info_2020_01_01_00_00_00_0000_info.txt");
    std::filesystem::create_directory(ProtocolFolder() +
                                      "ordner_2020_01_01_00_00_00_0000_mini.dmp");
    EXPECT_EQ(Listed(), (std::vector<std::string>{
                            "z_2024_12_31_23_59_59_0999", "c_2025_03_07_14_05_09_0041",
                            "a_2025_03_07_14_05_09_0042", "b_2025_03_07_14_05_09_0042"}));
}

TEST(Fehlerprotokolle, StartUpCleanUpKeepsTheThreeNewest) {
    const std::vector<std::string> bases = {
        "p_2025_01_01_00_00_00_0000", "p_2025_01_02_00_00_00_0000", "p_2025_01_03_00_00_00_0000",
        "p_2025_01_04_00_00_00_0000", "p_2025_01_05_00_00_00_0000"};
    for (const auto& base : bases) {
        Touch(base + "_mini.dmp");
        Touch(base + "_info.txt");
        Touch(base + "_full.dmp");
    }
    Touch("p_2000_01_01_00_00_00_0000_info.txt"); // no small dump: neither counted nor deleted
    BehalteNeuesteFehlerprotokolle(3);
    EXPECT_EQ(Listed(), (std::vector<std::string>(bases.begin() + 2, bases.end())));
    // For index i every file must exist exactly when i >= 2, that is for the three newest, and all
    // three files of the two oldest must be gone.
    for (size_t i = 0; i < bases.size(); ++i) {
        for (const char* ending : {"_mini.dmp", "_info.txt", "_full.dmp"})
            EXPECT_EQ(std::filesystem::exists(ProtocolFolder() + bases[i] + ending), i >= 2)
                << bases[i] << ending;
    }
    EXPECT_TRUE(std::filesystem::exists(ProtocolFolder() + "p_2000_01_01_00_00_00_0000_info.txt"));
}

TEST(CTraceDateinamenArray, RemovingFromAnEmptyListAndClearingBounds) {
    CTraceDateinamenArray protocols;
    // Removing from an empty list is no error and leaves it empty.
    protocols.DeleteAndRemoveFirstFehlerprotokoll();
    EXPECT_EQ(protocols.GetSize(), 0);
    SortAppend(protocols, new CTraceDateinamen());
    // A count above the size throws; 1 on a one-entry list keeps it and 0 empties it, as keeping
    // at most that many entries would.
    EXPECT_TRUE(
        krd::test::ThrowsFrameworkException<CInvalidArgException>([&] { protocols.Clear(2); }));
    protocols.Clear(1);
    EXPECT_EQ(protocols.GetSize(), 1);
    protocols.Clear(0);
    EXPECT_EQ(protocols.GetSize(), 0);
}

// Global because the sender is a lambda without captures; the test reads the mail back from here.
krd::FehlerprotokollMail gSentMail;

TEST(CTraceDateinamen, SendAsMailAttachesInformationAndSmallDumpOnly) {
    CTraceDateinamen names;
    ASSERT_TRUE(names.InitFromMiniDmpFileName(GetPathFehlerprotokoll() +
                                              "prog_2025_03_07_14_05_09_0042_mini.dmp"));
    Touch("prog_2025_03_07_14_05_09_0042_info.txt");
    Touch("prog_2025_03_07_14_05_09_0042_mini.dmp");
    Touch("prog_2025_03_07_14_05_09_0042_full.dmp");
    // The previous sender is returned and put back right after SendAsMail, before any ASSERT could
    // leave the test's sender installed for later tests.
    const krd::FehlerprotokollMailSender dialog = krd::SetFehlerprotokollMailSender(
        [](const krd::FehlerprotokollMail& mail) { gSentMail = mail; });
    EXPECT_NE(dialog, nullptr) << "the library's start-up installs the mail dialog";
    names.SendAsMail(1);
    krd::SetFehlerprotokollMailSender(dialog);
    // Of the three files only the information file and the small dump are attached, in that order.
    ASSERT_EQ(gSentMail.anhangPfade.size(), 2u);
    EXPECT_EQ(gSentMail.anhangPfade[0], names.GetInfoTraceDateiname());
    EXPECT_STREQ(gSentMail.anhangNamen[0], "prog_2025_03_07_14_05_09_0042_info.txt");
    EXPECT_EQ(gSentMail.anhangPfade[1], names.GetStackTraceDateiname());
    // The subject is built from the info file's name without its extension.
    EXPECT_STREQ(gSentMail.betreff, "Fehlermeldung prog_2025_03_07_14_05_09_0042_info");
    EXPECT_STREQ(gSentMail.text,
                 "<Bitte geben Sie uns eine kurze Fehlerbeschreibung>\n"
                 "<z.B. Was wollten Sie gerade in welchem Programmteil erledigen?>");
    EXPECT_FALSE(gSentMail.empfaenger.IsEmpty());
    // The argument 1 passed to SendAsMail is expected back as warten.
    EXPECT_EQ(gSentMail.warten, 1);

    // Deletes the protocol's files; the second call finds them gone and must not fail, and the
    // listing is empty afterwards.
    names.DeleteFehlerprotokoll();
    names.DeleteFehlerprotokoll(); // missing files are no error
    EXPECT_TRUE(Listed().empty());
}

} // namespace
