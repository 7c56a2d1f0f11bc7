// PrintersTest.cpp: the printers of the machine from a real CUPS scheduler: the queues with
// their default paper and orientation, the application's device blocks from the default
// printer and from the print setup, and a machine without a reachable scheduler.
#include "CupsServer.h"

#include "support/ChildProcesses.h"
#include "support/TestEnvironment.h"

#include <krd/krd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

/// Skips the test where Debian's CUPS scheduler is not installed.
#define REQUIRE_CUPSD()                                                                            \
    if (!krd::test::CupsServer::Installed())                                                       \
    GTEST_SKIP() << "cupsd/lpadmin are not installed (Debian packages cups-daemon, cups-client)"

/// A scheduler in the test's folder with the two queues of an office: a plotter with A3
/// landscape defaults, and the default printer with A4.
class PrintersTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_CUPSD();
        m_server = std::make_unique<krd::test::CupsServer>(krd::test::TestRoot() + "/cups");
        ASSERT_TRUE(m_server->Running()) << m_server->ErrorLog();
        AddQueue("Plotter-A3", {"-o", "media-default=iso_a3_297x420mm", "-o",
                                "orientation-requested-default=4", "-L", "B\xC3\xBCro 2"});
        AddQueue("Buero-A4", {"-o", "media-default=A4"});
        ASSERT_EQ(m_server->Admin({"-d", "Buero-A4"}), 0) << m_server->ErrorLog();
    }

    void AddQueue(const std::string& name, std::vector<std::string> options) {
        std::vector<std::string> arguments = {"-p", name, "-E", "-v", "file:/dev/null"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        ASSERT_EQ(m_server->Admin(arguments), 0) << m_server->ErrorLog();
    }

    std::unique_ptr<krd::test::CupsServer> m_server;
};

/// A presenter that answers the print dialog through the test's function and counts boxes.
class PrintDialogPresenter : public krd::Presenter {
public:
    std::function<int(krd::PrintDialogRequest&)> answer;
    int boxes = 0;
    int dialogs = 0;

    int ShowMessageBox(const krd::MessageBoxRequest&) override {
        ++boxes;
        return IDOK;
    }
    int ShowPrintDialog(krd::PrintDialogRequest& request) override {
        ++dialogs;
        return answer ? answer(request) : IDOK;
    }
};

/// Installs the presenter for the test's lifetime.
class PresenterScope {
public:
    PresenterScope()
        : presenter(std::make_shared<PrintDialogPresenter>()),
          m_previous(krd::SetPresenter(presenter)) {}
    ~PresenterScope() { krd::SetPresenter(m_previous); }
    std::shared_ptr<PrintDialogPresenter> presenter;

private:
    std::shared_ptr<krd::Presenter> m_previous;
};

/// What the device-mode and device-names blocks say.
struct Blocks {
    std::string device;
    short paperSize = 0;
    short paperWidth = 0;
    short paperLength = 0;
    short orientation = 0;
    DWORD fields = 0;
    std::string driver, namesDevice, port;
    WORD isDefault = 0;
};

Blocks Read(HGLOBAL devMode, HGLOBAL devNames) {
    Blocks blocks;
    if (const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(devMode))) {
        blocks.device = reinterpret_cast<const char*>(mode->dmDeviceName);
        blocks.paperSize = mode->dmPaperSize;
        blocks.paperWidth = mode->dmPaperWidth;
        blocks.paperLength = mode->dmPaperLength;
        blocks.orientation = mode->dmOrientation;
        blocks.fields = mode->dmFields;
        GlobalUnlock(devMode);
    }
    if (const auto* names = static_cast<const DEVNAMES*>(GlobalLock(devNames))) {
        const char* text = reinterpret_cast<const char*>(names);
        blocks.driver = text + names->wDriverOffset;
        blocks.namesDevice = text + names->wDeviceOffset;
        blocks.port = text + names->wOutputOffset;
        blocks.isDefault = names->wDefault;
        GlobalUnlock(devNames);
    }
    return blocks;
}

constexpr DWORD kPaperFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;

TEST_F(PrintersTest, QueuesAreListedDefaultFirstWithTheirPaperAndOrientation) {
    const std::vector<krd::PrinterInfo> printers = krd::ListPrinters();
    ASSERT_EQ(printers.size(), 2u);
    EXPECT_EQ(std::string(printers[0].name), "Buero-A4");
    EXPECT_TRUE(printers[0].isDefault);
    EXPECT_EQ(printers[0].paperSize, DMPAPER_A4);
    EXPECT_EQ(printers[0].paperWidth, 2100);
    EXPECT_EQ(printers[0].paperLength, 2970);
    EXPECT_EQ(printers[0].orientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(printers[0].paperSizes, std::vector<short>{DMPAPER_A4});

    EXPECT_EQ(std::string(printers[1].name), "Plotter-A3");
    EXPECT_FALSE(printers[1].isDefault);
    EXPECT_EQ(std::string(printers[1].location), "B\xFCro 2"); // Windows-1252
    EXPECT_EQ(printers[1].paperSize, DMPAPER_A3);
    EXPECT_EQ(printers[1].paperWidth, 2970);
    EXPECT_EQ(printers[1].paperLength, 4200);
    EXPECT_EQ(printers[1].orientation, DMORIENT_LANDSCAPE);

    char name[64] = {};
    DWORD size = sizeof name;
    ASSERT_TRUE(GetDefaultPrinterA(name, &size));
    EXPECT_EQ(std::string(name), "Buero-A4");
    EXPECT_EQ(size, 9u);
}

TEST_F(PrintersTest, AUsersDefaultInstanceMakesItsQueueTheDefaultPrinter) {
    // lpoptions keeps the user's instance and choice in the (fresh) home of the test.
    ASSERT_EQ(krd::test::RunAllAtOnce({{"/bin/sh", "-c",
                                        "lpoptions -p Plotter-A3/Entwurf -o number-up=2 >/dev/null"
                                        " && lpoptions -d Plotter-A3/Entwurf >/dev/null"}})[0],
              0);
    const std::vector<krd::PrinterInfo> printers = krd::ListPrinters();
    ASSERT_EQ(printers.size(), 2u); // the instance is no printer of its own
    EXPECT_EQ(std::string(printers[0].name), "Plotter-A3");
    EXPECT_TRUE(printers[0].isDefault);
    EXPECT_FALSE(printers[1].isDefault);
}

TEST_F(PrintersTest, MediaNamesOfCupsBecomeThePaperSizesOfTheDeviceMode) {
    struct Case {
        const char* media;
        short paperSize;
        short width, length;
    };
    const Case cases[] = {
        {"iso_a4_210x297mm", DMPAPER_A4, 2100, 2970},
        {"na_letter_8.5x11in", DMPAPER_LETTER, 2159, 2794},
        {"Letter", DMPAPER_LETTER, 2159, 2794},
        {"A3", DMPAPER_A3, 2970, 4200},
        {"iso_a5_148x210mm", DMPAPER_A5, 1480, 2100},
        {"na_legal_8.5x14in", DMPAPER_LEGAL, 2159, 3556},
        {"iso_a2_420x594mm", DMPAPER_A2, 4200, 5940},
        {"custom_plan_200x300mm", DMPAPER_USER, 2000, 3000},
        {"oe_roll_36x48in", DMPAPER_USER, 9144, 12192},
        // A name CUPS has no size for leaves the printer at the usual A4.
        {"Unbekanntes-Papier", DMPAPER_A4, 2100, 2970},
    };
    for (size_t index = 0; index < std::size(cases); ++index)
        AddQueue("Q" + std::to_string(index),
                 {"-o", std::string("media-default=") + cases[index].media});
    const std::vector<krd::PrinterInfo> printers = krd::ListPrinters();
    for (size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.media);
        const std::string name = "Q" + std::to_string(index);
        const auto found = std::find_if(printers.begin(), printers.end(),
                                        [&](const auto& p) { return std::string(p.name) == name; });
        ASSERT_NE(found, printers.end());
        EXPECT_EQ(found->paperSize, c.paperSize);
        EXPECT_EQ(found->paperWidth, c.width);
        EXPECT_EQ(found->paperLength, c.length);
    }
}

TEST_F(PrintersTest, ADriverDescriptionGivesTheDevicesPapersAndItsDefault) {
    AddQueue("Plotter-PPD", {"-P", std::string(KRD_TEST_DATA_DIR) + "/plotter.ppd"});
    const std::vector<krd::PrinterInfo> printers = krd::ListPrinters();
    const auto plotter = std::find_if(printers.begin(), printers.end(), [](const auto& p) {
        return std::string(p.name) == "Plotter-PPD";
    });
    ASSERT_NE(plotter, printers.end());
    EXPECT_EQ(plotter->paperSize, DMPAPER_A3);
    EXPECT_EQ(plotter->paperWidth, 2970);
    EXPECT_EQ(plotter->paperLength, 4200);
    EXPECT_EQ(plotter->orientation, DMORIENT_PORTRAIT);
    // The default first, then the description's papers in its order.
    EXPECT_EQ(plotter->paperSizes, (std::vector<short>{DMPAPER_A3, DMPAPER_A4, DMPAPER_LETTER}));
}

TEST_F(PrintersTest, TheApplicationStartsWithTheDefaultPrinterAndKeepsThePrintSetupChoice) {
    PresenterScope scope;
    CWinApp app("Druckertest");
    PRINTDLGA dialog{};
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(&dialog));
    Blocks blocks = Read(dialog.hDevMode, dialog.hDevNames);
    EXPECT_EQ(blocks.device, "Buero-A4");
    EXPECT_EQ(blocks.paperSize, DMPAPER_A4);
    EXPECT_EQ(blocks.orientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(blocks.fields & kPaperFields, kPaperFields);
    EXPECT_EQ(blocks.driver, "winspool");
    EXPECT_EQ(blocks.namesDevice, "Buero-A4");
    EXPECT_EQ(blocks.port, "CUPS");
    EXPECT_EQ(blocks.isDefault, DN_DEFAULTPRN);
    EXPECT_EQ(scope.presenter->dialogs, 0); // the default needs no dialog

    // The print setup offers both printers with the current one preselected; the user takes
    // the plotter with its own defaults.
    scope.presenter->answer = [](krd::PrintDialogRequest& request) {
        EXPECT_TRUE(request.setupOnly);
        EXPECT_EQ(request.printers->size(), 2u);
        EXPECT_EQ(request.printer, 0);
        request.printer = 1;
        request.paperSize = DMPAPER_A3;
        request.orientation = DMORIENT_LANDSCAPE;
        return IDOK;
    };
    app.OnFilePrintSetup();
    blocks = Read(app.m_hDevMode, app.m_hDevNames);
    EXPECT_EQ(blocks.device, "Plotter-A3");
    EXPECT_EQ(blocks.namesDevice, "Plotter-A3");
    EXPECT_EQ(blocks.isDefault, 0);
    EXPECT_EQ(blocks.paperSize, DMPAPER_A3);
    EXPECT_EQ(blocks.paperWidth, 2970);
    EXPECT_EQ(blocks.paperLength, 4200);
    EXPECT_EQ(blocks.orientation, DMORIENT_LANDSCAPE);

    // Next time the plotter is preselected; A4 portrait on it gets A4's measures, not A3's.
    scope.presenter->answer = [](krd::PrintDialogRequest& request) {
        EXPECT_EQ(request.printer, 1);
        EXPECT_EQ(request.paperSize, DMPAPER_A3);
        request.paperSize = DMPAPER_A4;
        request.orientation = DMORIENT_PORTRAIT;
        return IDOK;
    };
    app.OnFilePrintSetup();
    blocks = Read(app.m_hDevMode, app.m_hDevNames);
    EXPECT_EQ(blocks.device, "Plotter-A3");
    EXPECT_EQ(blocks.paperSize, DMPAPER_A4);
    EXPECT_EQ(blocks.paperWidth, 2100);
    EXPECT_EQ(blocks.paperLength, 2970);
    EXPECT_EQ(blocks.orientation, DMORIENT_PORTRAIT);

    // A cancelled setup keeps the choice.
    scope.presenter->answer = [](krd::PrintDialogRequest&) { return IDCANCEL; };
    app.OnFilePrintSetup();
    EXPECT_EQ(Read(app.m_hDevMode, app.m_hDevNames).device, "Plotter-A3");
    EXPECT_EQ(scope.presenter->dialogs, 3);
    EXPECT_EQ(scope.presenter->boxes, 0);
}

TEST(PrintersWithoutServer, AMachineWithoutReachableCupsHasNoPrintersAndEmptyBlocks) {
    ::setenv("CUPS_SERVER", (krd::test::TestRoot() + "/nirgends/cups.sock").c_str(), 1);
    PresenterScope scope;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(krd::ListPrinters().empty());

    char name[64] = {};
    DWORD size = sizeof name;
    EXPECT_FALSE(GetDefaultPrinterA(name, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    CWinApp app("Druckertest");
    PRINTDLGA dialog{};
    EXPECT_FALSE(app.GetPrinterDeviceDefaults(&dialog));
    EXPECT_EQ(dialog.hDevMode, nullptr);
    EXPECT_EQ(dialog.hDevNames, nullptr);
    app.OnFilePrintSetup();
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(PDERR_NODEFAULTPRN));
    EXPECT_EQ(app.m_hDevMode, nullptr);
    EXPECT_EQ(app.m_hDevNames, nullptr);
    EXPECT_EQ(scope.presenter->dialogs, 0);
    EXPECT_EQ(scope.presenter->boxes, 0); // as on a machine without printers: no error box
    // No waiting for a server that is not there (a generous bound against a connect timeout).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

} // namespace
