// CrashFunctionsTest.cpp: the crash report's texts, the repair functions, the protocol on request
// and internal errors, inside the test process.
#include "CrashTestSupport.h"

#include "support/ScriptedPresenter.h"
#include "support/TestEnvironment.h"

#include <krd/diagnostics.h>
#include <krd/diagnostics/detail/CrashReport.h>
#include <krd/platform/system/ExceptionFilter.h>
#include <krd/platform/ui/MessageBox.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace krd::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// True when the protocol folder is absent or empty, that is, when nothing wrote a protocol.
bool NoProtocolFiles() {
    return !std::filesystem::exists(ProtocolFolder()) ||
           std::filesystem::is_empty(ProtocolFolder());
}

// Known codes map to fixed names; any other code becomes unbekannte Ausnahme with the code in
// decimal and hex, as 3765269347 / e06d7363 and 0 / 0 show.
TEST(CrashTexts, ExceptionNamesAndTheUnknownCode) {
    const struct {
        DWORD code;
        const char* name;
    } cases[] = {
        {0xC0000005, "access violation"},
        {0x80000003, "breakpoint"},
        {0xC0000094, "int divide by zero"},
        {0xC00000FD, "stack overflow"},
        {0xC0000409, "stack overrun"},
        {0xE06D7363, "unbekannte Ausnahme <3765269347 / e06d7363>"},
        {0, "unbekannte Ausnahme <0 / 0>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(krd::ExceptionName(c.code)), c.name) << std::hex << c.code;
}

TEST(CrashTexts, ModuleLineNamesTheClosestModuleBelowTheAddress) {
    // Module handles are made from plain numbers so the test chooses the addresses; nothing is
    // loaded there.
    auto at = [](std::uintptr_t address) { return reinterpret_cast<HINSTANCE>(address); };
    // The list is not sorted by base, so ModuleLine must weigh every entry rather than stop at the
    // first one below the address.
    const std::vector<krd::CrashReportModule> modules = {
        {at(0x50000), "krd dll"}, {at(0x10000), "plugin"}, {at(0x30000), "other"}};
    // ModuleLine takes the greatest base strictly below the address, among the modules and the
    // program: 0x35000 with the program at 0x20000 gives other at 0x30000, but with the program at
    // 0x32000 the program is closer and wins.
    const struct {
        std::uintptr_t address;
        std::uintptr_t program;
        const char* line;
    } cases[] = {
        {0x35000, 0x20000, "Module other base address: 0x30000"},
        {0x60000, 0x20000, "Module krd dll base address: 0x50000"},
        {0x35000, 0x32000, "Module <current program> base address: 0x32000"},
        {0x30000, 0x0, "Module plugin base address: 0x10000"}, // the base itself is not below
        // Below every module and the program: no name (two blanks) and a null base.
        {0x8000, 0x9000, "Module  base address: (nil)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(
                      krd::ModuleLine(reinterpret_cast<void*>(c.address), modules, at(c.program))),
                  c.line);
}

// Call counters of the three repair functions, in their order; they are globals because the
// functions are registered as plain function pointers.
int gCalls[3];
int RepairFails() {
    ++gCalls[0];
    return 0;
}
int RepairSucceeds() {
    ++gCalls[1];
    return 1;
}
int RepairNeverReached() {
    ++gCalls[2];
    return 1;
}
// Collects the texts that the manual repair function receives.
std::vector<std::string> gManualTexts;
void ManualRepair(CString text) {
    gManualTexts.push_back(text.GetString());
}

TEST(RepairFunctions, AutomaticOnesRunInOrderUntilOneSucceeds) {
    // With nothing registered the automatic repair returns 0, just as when every function failed.
    EXPECT_EQ(DoAutomatischeReparatur(), 0) << "no functions";
    Register_AutomatischeReparaturfunktion(&RepairFails);
    EXPECT_EQ(DoAutomatischeReparatur(), 0);
    Register_AutomatischeReparaturfunktion(&RepairSucceeds);
    // A function already in the list keeps its first place and is not added again.
    Register_AutomatischeReparaturfunktion(&RepairFails); // already there: kept once
    Register_AutomatischeReparaturfunktion(&RepairNeverReached);
    EXPECT_EQ(DoAutomatischeReparatur(), 1);
    // RepairFails ran once in each of the two passes; the repeated registration added no third
    // call.
    EXPECT_EQ(gCalls[0], 2);
    EXPECT_EQ(gCalls[1], 1);
    EXPECT_EQ(gCalls[2], 0) << "the list stops at the first function that repaired";
}

TEST(RepairFunctions, TheManualOneIsCalledWithTheTextWhileSet) {
    // With no manual function set, the call returns 0 and calls nothing.
    EXPECT_EQ(DoManuelleReparatur("ohne"), 0);
    SetManuelleReparaturfunktion(&ManualRepair);
    EXPECT_EQ(DoManuelleReparatur("Es wurde ein falsches Argument festgestellt."), 1);
    // Passing nullptr unsets the manual function.
    SetManuelleReparaturfunktion(nullptr);
    EXPECT_EQ(DoManuelleReparatur("wieder ohne"), 0);
    EXPECT_THAT(gManualTexts, ElementsAre("Es wurde ein falsches Argument festgestellt."));
}

TEST(ProtocolOnRequest, AnsweredNoWritesNothing) {
    ScopedPresenter presenter;
    presenter->QueueAnswer(IDNO);
    // With the second argument true, MinidumpErzeugen asks first, and the queued IDNO stops it
    // before any file is written.
    MinidumpErzeugen("Auf Wunsch", true);
    ASSERT_EQ(presenter->Boxes().size(), 1u);
    const krd::MessageBoxRequest question = presenter->Boxes()[0];
    EXPECT_EQ(question.type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_THAT(std::string(question.text), ::testing::StartsWith("Fehlerprotokoll nach\nZ:"));
    EXPECT_THAT(std::string(question.text), ::testing::EndsWith("...\nschreiben?"));
    EXPECT_TRUE(NoProtocolFiles());
}

TEST(ProtocolOnRequest, InternalErrorWithALongTextWritesItWholeIntoAProtocol) {
    ScopedPresenter presenter;
    presenter->QueueAnswer(IDYES);
    // 25000 characters check that a long formatted text reaches the box and the protocol whole.
    const std::string detail(25000, 'x');
    AssertInternerFehler("Zustand %d: %s Ende", 7, detail.c_str());
    const std::vector<krd::MessageBoxRequest> boxes = presenter->Boxes();
    // The three boxes are the question, the notice before the dumps, and the report that the mail
    // failed.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(std::string(boxes[0].text),
              "Interner Fehler!\nZustand 7: " + detail + " Ende\nFehlerprotokoll anlegen?");
    EXPECT_EQ(boxes[1].type, MB_OK | MB_ICONINFORMATION) << "the box before the dumps";
    // Then the protocol is offered by mail; no mail program is installed beside the tests.
    EXPECT_EQ(presenter->ShownDialogs().size(), 1u) << "the mail dialog";
    EXPECT_EQ(std::string(boxes[2].text),
              "Die EMail konnte weder mit der 32- noch mit der 64-bit-Version verschickt werden.");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(ProtocolFolder()))
        files.push_back(entry.path().filename().string());
    // Sorting by name puts the info file between the two dumps (_full.dmp, _info.txt, _mini.dmp),
    // so index 1 is the text and 0 and 2 are the dumps.
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 3u);
    const std::string info = ReadText(ProtocolFolder() + files[1]);
    EXPECT_THAT(
        info, ::testing::StartsWith("AssertInternerFehler:\nZustand 7: " + detail + " Ende\n\nZ:"));
    EXPECT_THAT(info, HasSubstr("\n\nProtokoll vom "));
    // Both dumps begin with the minidump signature MDMP.
    EXPECT_EQ(ReadFileBytes(ProtocolFolder() + files[0]).substr(0, 4), "MDMP");
    EXPECT_EQ(ReadFileBytes(ProtocolFolder() + files[2]).substr(0, 4), "MDMP");
}

TEST(ProtocolOnRequest, InternalErrorAnsweredNoWritesNothing) {
    ScopedPresenter presenter;
    presenter->QueueAnswer(IDNO);
    AssertInternerFehler("%s", "nichts");
    // Answering no ends the call after the single question.
    EXPECT_EQ(presenter->Boxes().size(), 1u);
    EXPECT_TRUE(NoProtocolFiles());
}

// Returns continue-search, so any exception would pass on through it.
LONG OtherFilter(EXCEPTION_POINTERS*) {
    return EXCEPTION_CONTINUE_SEARCH;
}

TEST(ExceptionFilter, LaterInstallersChangeNothingOnceTheLibraryIsLoaded) {
    // The library's start installed its crash filter and locked the installer.
    EXPECT_EQ(SetUnhandledExceptionFilter(&OtherFilter), nullptr);
    EXPECT_EQ(SetUnhandledExceptionFilter(nullptr), nullptr);
}

TEST(ExceptionFilter, TheUserModePolicyKeepsWhatIsSet) {
    DWORD flags = 0;
    // The policy starts with the callback-filter flag set.
    ASSERT_TRUE(GetProcessUserModeExceptionPolicy(&flags));
    EXPECT_EQ(flags & PROCESS_CALLBACK_FILTER_ENABLED, PROCESS_CALLBACK_FILTER_ENABLED);
    // Clearing the flag is accepted and read back as cleared.
    ASSERT_TRUE(SetProcessUserModeExceptionPolicy(flags & ~PROCESS_CALLBACK_FILTER_ENABLED));
    ASSERT_TRUE(GetProcessUserModeExceptionPolicy(&flags));
    EXPECT_EQ(flags & PROCESS_CALLBACK_FILTER_ENABLED, 0u);
    // A null output pointer fails, and the last error reports the invalid parameter.
    EXPECT_FALSE(GetProcessUserModeExceptionPolicy(nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

} // namespace
