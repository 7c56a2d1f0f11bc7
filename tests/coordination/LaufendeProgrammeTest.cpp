// LaufendeProgrammeTest.cpp: finding the running programs of the family through their
// monitoring windows and asking them to end, with real helper processes.
#include <krd/coordination.h>
#include <krd/krd.h>

#include "support/HelperProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using krd::test::HelperProcess;

namespace {

// A fixed reason, passed to every search and ending call in these tests.
const auto kReason = static_cast<T_ProgrammAenderungsGrund>(7);

// Builds distinct window handles from small numbers. The list tests use them only to identify
// entries and never send them messages.
HWND FakeWindow(int n) {
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x1000 + n));
}

TEST(LaufendeProgramme, ListTextNamesEachProgramOnceWithItsCount) {
    struct Case {
        std::vector<std::string> windowTexts;
        std::string expected;
    };
    const std::vector<std::string> sixteen(16, "C:\\Programme\\Dach.exe");
    // The name shown is the file name without its directory or a final ".exe", so
    // "Sparren.bin.exe" keeps ".bin". Entries whose names differ only in case or directory count
    // as one program, and the programs are separated by newlines.
    const Case cases[] = {
        {{}, ""},
        {{"C:\\Programme\\Dachplaner.exe"}, "Dachplaner"},
        {{"Z:\\opt\\krd\\Dachplaner", "z:\\OPT\\krd\\DACHPLANER.EXE"}, "2 x Dachplaner"},
        {{"C:\\a\\Dach.exe", "C:\\a\\Statik.exe", "C:\\b\\dach.exe"}, "2 x Dach\nStatik"},
        {sixteen, "10 x Dach"},
        {{"/usr/bin/Sparren.bin.exe"}, "Sparren.bin"},
    };
    for (const Case& c : cases) {
        CLaufendesProgrammInfoArray found;
        for (size_t i = 0; i < c.windowTexts.size(); ++i)
            found.AddInfo(CString(c.windowTexts[i].c_str()), FakeWindow(static_cast<int>(i)));
        EXPECT_EQ(std::string(found.GetGefundeneProgrammeText()), c.expected);
    }
}

TEST(LaufendeProgramme, WindowsOfOneProgramStayInTheOrderFound) {
    CLaufendesProgrammInfoArray found;
    found.AddInfo("C:\\x\\Dach.exe", FakeWindow(1));
    found.AddInfo("C:\\x\\Statik.exe", FakeWindow(2));
    found.AddInfo("C:\\y\\DACH.exe", FakeWindow(3));
    ASSERT_EQ(found.GetSize(), 2);
    CLaufendesProgrammInfo* dach = found.Find("dach");
    ASSERT_NE(dach, nullptr);
    EXPECT_EQ(std::string(dach->m_ProgrammName), "Dach"); // the name as first found
    ASSERT_EQ(dach->m_Fenster.GetSize(), 2);
    EXPECT_EQ(dach->m_Fenster[0], FakeWindow(1));
    EXPECT_EQ(dach->m_Fenster[1], FakeWindow(3));
    EXPECT_EQ(found.Find("Dachplaner"), nullptr);
    const CLaufendesProgrammInfo copy = *dach; // copies carry their own window list
    dach->m_Fenster.RemoveAll();
    EXPECT_EQ(copy.m_Fenster.GetSize(), 2);
}

unsigned int NotMe(T_ProgrammAenderungsGrund) {
    return Result_ProgrammAenderung_BenoetigeKeinenNeustart;
}

/// Running helper programs; the test program itself answers that it need not end, so that only
/// the helpers are listed.
class RunningPrograms : public ::testing::Test {
protected:
    // Makes this test process answer that it need not end, so searches leave it out. TearDown sets
    // the hook back to null after each test.
    void SetUp() override { GetProgrammAenderungResult = &NotMe; }
    void TearDown() override { GetProgrammAenderungResult = nullptr; }

    // Starts a helper and waits for its "ready" line, so its windows exist before any search.
    // EXPECT is used because gtest's ASSERT cannot be used in a function that returns a value.
    HelperProcess& Start(const char* program, const char* mode) {
        m_helpers.push_back(
            std::make_unique<HelperProcess>(std::vector<std::string>{program, mode}));
        EXPECT_EQ(m_helpers.back()->ReadLine(), "ready") << program << " " << mode;
        return *m_helpers.back();
    }

    // A fresh search with the test's reason, returned as its list text.
    static std::string Search() {
        CLaufendesProgrammInfoArray found;
        AlleKRProgrammeInformieren(found, kReason);
        return std::string(found.GetGefundeneProgrammeText());
    }

    std::vector<std::unique_ptr<HelperProcess>> m_helpers;
};

TEST_F(RunningPrograms, SearchListsEveryProgramThatMustEndAndEndingThemEndsThem) {
    HelperProcess& first = Start(KRD_COORDINATION_HELPER, "plain");
    HelperProcess& second = Start(KRD_COORDINATION_HELPER, "plain");
    HelperProcess& other = Start(KRD_COORDINATION_OTHER, "plain");
    // This helper answers that it need not end, so it is missing from the expected text.
    Start(KRD_COORDINATION_OTHER, "no-restart");

    CLaufendesProgrammInfoArray found;
    AlleKRProgrammeInformieren(found, kReason);
    EXPECT_EQ(std::string(found.GetGefundeneProgrammeText()),
              "2 x krd_coordination_helper\nkrd_coordination_other");

    // Only the programs in 'found' are asked to end.
    SendeProgrammBeendenAnAlle(found, kReason);
    // Each helper prints "asked" before "ended", so its save question went through its presenter
    // and was answered yes before its loop ended.
    for (HelperProcess* helper : {&first, &second, &other}) {
        EXPECT_EQ(helper->ReadLine(), "asked"); // the unsaved document, through the presenter
        EXPECT_EQ(helper->ReadLine(), "ended");
    }
    EXPECT_EQ(Search(), "");
}

TEST_F(RunningPrograms, ProgramsThatCancelOrShowAModalDialogStay) {
    HelperProcess& cancelling = Start(KRD_COORDINATION_HELPER, "cancel");
    HelperProcess& modal = Start(KRD_COORDINATION_OTHER, "modal");
    CLaufendesProgrammInfoArray found;
    AlleKRProgrammeInformieren(found, kReason);
    ASSERT_EQ(found.GetSize(), 2);

    SendeProgrammBeendenAnAlle(found, kReason);
    EXPECT_EQ(cancelling.ReadLine(), "asked");
    // An empty line within the wait given means the disabled helper printed nothing, so it never
    // got the save question.
    EXPECT_EQ(modal.ReadLine(1000), ""); // not even asked
    // Both helpers are still running and are found again.
    EXPECT_EQ(Search(), "krd_coordination_helper\nkrd_coordination_other");
}

TEST_F(RunningPrograms, AProgramThatDoesNotAnswerCostsAtMostFiveSecondsPerWindow) {
    // The hung helper sleeps after "ready", so none of its windows answer.
    Start(KRD_COORDINATION_HELPER, "hung"); // its frame and its monitoring window hang
    Start(KRD_COORDINATION_OTHER, "plain");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Search(), "krd_coordination_other");
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A single hung window accounts for the lower bound of five seconds. The upper bound allows
    // two windows at five seconds each, plus two seconds of slack.
    EXPECT_GE(seconds, 5.0);
    EXPECT_LT(seconds, 2 * 5.0 + 2.0);
}

TEST_F(RunningPrograms, EndingAllWaitsInItsDialogUntilTheLastOneIsGone) {
    HelperProcess& first = Start(KRD_COORDINATION_HELPER, "plain");
    HelperProcess& second = Start(KRD_COORDINATION_OTHER, "plain");
    CLaufendesProgrammInfoArray found;
    AlleKRProgrammeInformieren(found, kReason);
    ASSERT_EQ(found.GetSize(), 2);

    const auto start = std::chrono::steady_clock::now();
    // Returns only after the helpers are gone, as the time check below expects.
    AlleKRProgrammeBeenden(found, kReason);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (HelperProcess* helper : {&first, &second}) {
        EXPECT_EQ(helper->ReadLine(), "asked");
        EXPECT_EQ(helper->ReadLine(), "ended");
    }
    // Ending the programs does not remove their entries from the list; only a new search shows
    // they are gone.
    EXPECT_EQ(found.GetSize(), 2); // the list is left as it was
    EXPECT_EQ(Search(), "");
    // The dialog looks every half second: it ends at the first look after they are gone.
    EXPECT_GE(seconds, 0.4);
    EXPECT_LT(seconds, 5.0);
}

} // namespace
