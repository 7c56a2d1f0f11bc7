// ApplicationTest.cpp: the family's application object: its start and shutdown order, its hook
// lists, the looks, the printer name, the recent files and the clean-up of error protocols.
#include <krd/krd.h>

#include <gtest/gtest.h>

#include "support/TestEnvironment.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// A function-local static is shared by every hook and every test, so tests that compare it must
// clear it first.
std::vector<std::string>& Steps() {
    static std::vector<std::string> steps;
    return steps;
}

/// A program's application class that notes the hooks the base calls.
class CTestApp : public CZUVAzuzBaseWinApp {
public:
    // Records the call and then forwards it, so the base class's COM setup still runs.
    void InitializeCOM() override {
        Steps().push_back("InitializeCOM");
        CZUVAzuzBaseWinApp::InitializeCOM();
    }
    void InitAppStammdaten() override {
        Steps().push_back("InitAppStammdaten");
        CZUVAzuzBaseWinApp::InitAppStammdaten();
    }
    // Only records the call: the base version is not called, so tests start no background threads.
    void StarteBackgroundThreads() override { Steps().push_back("StarteBackgroundThreads"); }
};

// Installed as pOnShowInifileFehlerMeldungenBeiBedarf so that the point at which the base calls it
// shows in the steps.
void NoteIniMessages() {
    Steps().push_back("IniMeldungen");
}

TEST(Application, StartAndShutdownRunTheHooksInTheirOrder) {
    Steps().clear();
    {
        // Constructing the application makes it the one that GetZUVAzuzBaseWinApp returns.
        CTestApp app;
        EXPECT_EQ(GetZUVAzuzBaseWinApp(), &app);
        EXPECT_FALSE(ZUVAzuzBaseWinAppInitInstanceWurdeAufgerufen());
        int first = 0, second = 0;
        // The second argument is a key, and the two hooks get different keys; the expected steps
        // show that exit hooks run in the order they were added.
        Add_WinApp_ExitInstance_Function([] { Steps().push_back("Ende 1"); }, &first);
        Add_WinApp_ExitInstance_Function([] { Steps().push_back("Ende 2"); }, &second);
        pOnShowInifileFehlerMeldungenBeiBedarf = &NoteIniMessages;
        ASSERT_TRUE(app.InitApplication());
        ASSERT_TRUE(app.InitInstance());
        EXPECT_TRUE(ZUVAzuzBaseWinAppInitInstanceWurdeAufgerufen());
        EXPECT_FALSE(CZUVAzuzBaseWinApp::m_bInnerhalbExitInstance);
        // The quit message is queued before Run, so its loop ends at the first message and the
        // exit processing follows, running the ini-messages hook and then both exit hooks.
        PostQuitMessage(0); // the message loop ends at once and the shutdown follows
        app.Run();
        // The hook pointer is reset because NoteIniMessages would otherwise stay installed for
        // later tests.
        pOnShowInifileFehlerMeldungenBeiBedarf = nullptr;
        EXPECT_TRUE(CZUVAzuzBaseWinApp::m_bInnerhalbExitInstance);
        const std::vector<std::string> expected = {"InitializeCOM",
                                                   "InitAppStammdaten",
                                                   "StarteBackgroundThreads",
                                                   "IniMeldungen",
                                                   "Ende 1",
                                                   "Ende 2"};
        EXPECT_EQ(Steps(), expected);
        // A second call must add no steps, which shows that the list was emptied after it ran.
        app.Call_ExitInstance_FunctionArray(); // the exit list ran once and is empty now
        EXPECT_EQ(Steps(), expected);
    }
    // Without an application object the free functions do nothing.
    EXPECT_EQ(GetZUVAzuzBaseWinApp(), nullptr);
    int key = 0;
    // With no application these calls must simply return; the hook added here is never run by the
    // test.
    Add_WinApp_ExitInstance_Function([] { Steps().push_back("verloren"); }, &key);
    Call_WinApp_PrintSetupChanged_Functions();
    EXPECT_FALSE(ZUVAzuzBaseWinAppInitInstanceWurdeAufgerufen());
}

TEST(Application, PrintSetupHooksRunInTheirPositionsAndThePrinterNameIsReadAgain) {
    CTestApp app;
    std::vector<int> order;
    // AddFirst puts its hook in front of the one added before it, which makes the order 1 then 2;
    // the two hooks are keyed by different pointers.
    Add_WinApp_PrintSetupChanged_Function([&] { order.push_back(2); }, &order);
    AddFirst_WinApp_PrintSetupChanged_Function([&] { order.push_back(1); }, &app);
    // With no device-names handle set, the printer name is empty.
    EXPECT_EQ(std::string(app.GetAktuellerDruckerNameCache().GetCurrentPrinterName()), "");

    // A device-names block as the print dialog leaves it: offsets, then the texts.
    const char device[] = "Plotter A0";
    // sizeof device counts the terminating null, so the block holds the structure followed by the
    // whole C string; GMEM_ZEROINIT leaves all other offsets at 0.
    const size_t size = sizeof(DEVNAMES) + sizeof device;
    HGLOBAL names = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* block = static_cast<DEVNAMES*>(GlobalLock(names));
    block->wDeviceOffset = sizeof(DEVNAMES);
    std::memcpy(reinterpret_cast<char*>(block) + sizeof(DEVNAMES), device, sizeof device);
    GlobalUnlock(names);
    // Both handles are set before the name is asked for.
    app.m_hDevNames = names;
    app.m_hDevMode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
    EXPECT_EQ(std::string(app.GetAktuellerDruckerNameCache().GetCurrentPrinterName()), device);

    // The same blocks: the name is not read again, even when the block's text changed.
    block = static_cast<DEVNAMES*>(GlobalLock(names));
    // Only the first character of the device name is changed, through the same handle, so the
    // cached name must stay as before.
    reinterpret_cast<char*>(block)[sizeof(DEVNAMES)] = 'Q';
    GlobalUnlock(names);
    EXPECT_EQ(std::string(app.GetAktuellerDruckerNameCache().GetCurrentPrinterName()), device);
    // After the hooks have run, the cache no longer holds the name, so the next read sees the
    // changed text.
    Call_WinApp_PrintSetupChanged_Functions(); // runs the hooks, then forgets the name
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(std::string(app.GetAktuellerDruckerNameCache().GetCurrentPrinterName()),
              "Qlotter A0");
}

TEST(Application, PreTranslateHooksAllRunAndOneThatTakesTheMessageStopsTheFramework) {
    CTestApp app;
    std::vector<int> ran;
    // The first hook takes the message (TRUE), the second does not (FALSE); both still run, and
    // PreTranslateMessage returns TRUE because one of them took it.
    Add_WinApp_PreTranslateMessage_Function(
        [&](MSG*) {
            ran.push_back(1);
            return TRUE;
        },
        &ran);
    Add_WinApp_PreTranslateMessage_Function(
        [&](MSG*) {
            ran.push_back(2);
            return FALSE;
        },
        &app);
    MSG message{};
    message.message = WM_KEYDOWN;
    EXPECT_TRUE(app.PreTranslateMessage(&message));
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // Removing by the key &ran drops the first hook only; the one left returns FALSE, so the
    // framework is not stopped.
    Remove_WinApp_PreTranslateMessage_Function(&ran);
    ran.clear();
    EXPECT_FALSE(app.PreTranslateMessage(&message));
    EXPECT_EQ(ran, (std::vector<int>{2}));
}

TEST(Application, SetAppNameAddsTheBitnessAndTheModuleFollows) {
    CTestApp app;
    AFX_MODULE_STATE* module = AfxGetModuleState();
    // While the module state holds no current name, SetAppName leaves it null.
    app.SetAppName("Vorher"); // the module shows no name: it keeps showing none
    // The suffix expected here assumes a 64-bit build; GetPrgBitness below is checked against the
    // pointer size.
    EXPECT_STREQ(app.m_pszAppName, "Vorher (64 bit)");
    EXPECT_EQ(module->m_lpszCurrentAppName, nullptr);

    // When the module's name points at the application's string, SetAppName moves it to the new
    // string.
    module->m_lpszCurrentAppName = app.m_pszAppName; // as the start-up sets it
    app.SetAppName("Dachplaner");
    EXPECT_STREQ(app.m_pszAppName, "Dachplaner (64 bit)");
    EXPECT_EQ(module->m_lpszCurrentAppName, app.m_pszAppName);
    EXPECT_EQ(std::string(GetPrgBitness()), sizeof(void*) == 8 ? "64 bit" : "32 bit");

    const char* other = "Anderes Modul";
    module->m_lpszCurrentAppName = other; // another name: left alone
    app.SetAppName("Statik");
    EXPECT_EQ(module->m_lpszCurrentAppName, other);
    // The module's name is reset so that later tests find the module state as it was.
    module->m_lpszCurrentAppName = nullptr;
}

TEST(Application, LookTableAndChangesOfLook) {
    struct Case {
        UINT id;
        int index;
    };
    // Going by this table, 65500 to 65508 map to the index id minus 65500 (65502 gives 2) and
    // 65513 maps to 9, while 65509 to 65512 and 0 have no index.
    const Case cases[] = {{65500, 0}, {65502, 2},  {65503, 3},  {65508, 8},
                          {65513, 9}, {65509, -1}, {65512, -1}, {0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(GetAppLookIDArray().IDToIndex(c.id), c.index) << c.id;
    EXPECT_EQ(GetAppLookIDArray().IndexToID(9), 65513u);
    // An index past the last entry yields the id 0.
    EXPECT_EQ(GetAppLookIDArray().IndexToID(10), 0u);
    EXPECT_EQ(GetDefaultApplicationAppLookIndex(), 3);

    CTestApp app;
    // The program name given here also names the registry key checked below.
    app.InitPrivateMFCIniVerwaltung("Dachplaner");
    EXPECT_EQ(GetApplicationAppLookIndex(), 3); // nothing stored yet

    int index = 99;
    // The id 0 asks for the default look: index 3 is reported and stored, and the Office 2003
    // manager is installed.
    OnChangeApplicationLook(nullptr, 0, index); // the default look: style 2
    EXPECT_EQ(index, 3);
    EXPECT_EQ(GetApplicationAppLookIndex(), 3);
    EXPECT_TRUE(
        CMFCVisualManager::GetInstance()->IsKindOf(RUNTIME_CLASS(CMFCVisualManagerOffice2003)));
    index = 99;
    // Choosing the look already shown leaves the index argument untouched at 99.
    OnChangeApplicationLook(nullptr, 0, index); // the same look again: nothing happens
    EXPECT_EQ(index, 99);

    OnChangeApplicationLook(nullptr, 65513, index);
    EXPECT_EQ(index, 9);
    EXPECT_TRUE(
        CMFCVisualManager::GetInstance()->IsKindOf(RUNTIME_CLASS(CMFCVisualManagerWindows7)));
    // An id without a look still stores -1 as the index, but the Windows 7 manager stays
    // installed.
    OnChangeApplicationLook(nullptr, 65509, index); // no look: stored, nothing applied
    EXPECT_EQ(index, -1);
    EXPECT_EQ(GetApplicationAppLookIndex(), -1);
    EXPECT_TRUE(
        CMFCVisualManager::GetInstance()->IsKindOf(RUNTIME_CLASS(CMFCVisualManagerWindows7)));

    // The setting lives below the program's registry key.
    HKEY key = nullptr;
    // Opening the program's Workspace key shows that the look setting was written under the
    // current user's software key.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER,
                            "Software\\Korvalis Programme\\Dachplaner\\Workspace", 0, KEY_READ,
                            &key),
              ERROR_SUCCESS);
    RegCloseKey(key);

    // The menu's check mark follows the current look.
    struct CheckState : CCmdUI {
        int checked = -1;
        void SetCheck(int check) override { checked = check; }
    };
    // The current index 9 is passed in: 65513 maps to 9 and gets the check, 65503 maps to 3 and
    // 65509 to -1, so both are unchecked.
    for (const auto& [id, expected] : {std::pair<UINT, int>{65513, 1}, {65503, 0}, {65509, 0}}) {
        CheckState state;
        state.m_nID = id;
        OnUpdateChangeApplicationLook(9, &state);
        EXPECT_EQ(state.checked, expected) << id;
    }
}

TEST(Application, PowerResumeWarnsOnlyForNetworkDrivesAndOnlyOnce) {
    // The program and its folder are local here: no warning, and the flag is clear again.
    for (UINT event : {UINT(PBT_APMRESUMEAUTOMATIC), UINT(7), UINT(4)}) {
        // Each event must return TRUE; since the program and its folder are local, the shutdown
        // flag stays false.
        EXPECT_EQ(OnHandlePowerBroadCast(event), TRUE);
        EXPECT_FALSE(bShutDownPrg_After_PowerBroadCast) << event;
    }
    // Once set, nothing is looked at again.
    bShutDownPrg_After_PowerBroadCast = true;
    EXPECT_EQ(OnHandlePowerBroadCast(PBT_APMRESUMEAUTOMATIC), TRUE);
    EXPECT_TRUE(bShutDownPrg_After_PowerBroadCast);
}

TEST(Application, RecentFilesSkipTemporaryDocuments) {
    CTestApp app;
    ASSERT_TRUE(app.InitApplication());
    // Four slots are loaded, so the list reports size 4 however many of them are filled.
    app.LoadStdProfileSettings(4);
    // A name that holds this marker is not entered, so only Haus.dach takes slot 0 and slot 1
    // stays empty.
    app.AddToRecentFileList("C:\\Daten\\_____Document__Nur__Anlegen_____1.dach");
    app.AddToRecentFileList("C:\\Daten\\Haus.dach");
    ASSERT_NE(app.m_pRecentFileList, nullptr);
    EXPECT_EQ(app.m_pRecentFileList->GetSize(), 4);
    EXPECT_STREQ((*app.m_pRecentFileList)[0], "C:\\Daten\\Haus.dach");
    EXPECT_STREQ((*app.m_pRecentFileList)[1], "");
}

TEST(Application, RunKeepsTheThreeNewestErrorProtocols) {
    // The call is made only for its side effect of creating the folder, which the test then fills
    // through its host path under HOME.
    GetPathFehlerprotokoll(); // makes the folder
    const std::string hostFolder =
        std::string(std::getenv("HOME")) + "/Dokumente/Korvalis/Fehlerprotokolle/";
    // The five dump names differ only in the day, 01 to 05; after Run the test expects only days
    // 03 to 05 to remain.
    for (int i = 1; i <= 5; ++i)
        krd::test::WriteFileBytes(
            hostFolder + "Dach_2026_01_0" + std::to_string(i) + "_10_00_00_0001_mini.dmp", "x");
    CTestApp app;
    ASSERT_TRUE(app.InitApplication());
    ASSERT_TRUE(app.InitInstance());
    PostQuitMessage(0);
    app.Run();
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(hostFolder))
        left.push_back(entry.path().filename().string());
    // The names are sorted because directory_iterator gives no fixed order.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Dach_2026_01_03_10_00_00_0001_mini.dmp",
                                              "Dach_2026_01_04_10_00_00_0001_mini.dmp",
                                              "Dach_2026_01_05_10_00_00_0001_mini.dmp"}));
}

} // namespace
