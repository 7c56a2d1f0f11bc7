// DemoProgramTest.cpp: the demo program runs its whole tour in the environment `make demo`
// gives it, leaves pictures, an archive and a mail request behind, and reports a failed step
// without giving up the rest of the tour.
#include "support/TestEnvironment.h"

#include <krd/archive/CZipArchiveMantel.h>
#include <krd/drawing/CImageBase.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct DemoRun {
    int exitCode = -1;
    std::string report;
    std::string outputFolder; // Linux path
};

/// Runs the demo from the program folder through scripts/demo-env in a run folder of the test.
DemoRun RunDemo(const std::string& programFolder) {
    const std::string runFolder = krd::test::TestRoot() + "/demo-run";
    const std::string reportFile = krd::test::TestRoot() + "/bericht.txt";
    const std::string command = std::string(KRD_DEMO_ENV) + " " + runFolder + " " + programFolder +
                                " > " + reportFile + " 2>&1";
    const int status = std::system(command.c_str());
    DemoRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.report = krd::test::ReadFileBytes(reportFile);
    run.outputFolder = runFolder + "/home/Dokumente/Dachplaner-Demo";
    return run;
}

TEST(DemoProgram, TourSucceedsAndLeavesPicturesArchiveAndMailRequest) {
    const DemoRun run = RunDemo(KRD_DEMO_PROGRAM_DIR);
    ASSERT_EQ(run.exitCode, 0) << run.report;
    EXPECT_NE(run.report.find("Alle 10 Schritte sind gelungen."), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("= Dachfläche netto   41,64 m²"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("english: Text \"Roof face south\", Menü \"&File\""),
              std::string::npos)
        << run.report;
    // The main window built its bars and checked them itself.
    EXPECT_NE(run.report.find("in \"Ansicht\": &Darstellung"), std::string::npos) << run.report;

    const struct {
        const char* file;
        CSize size;
    } pictures[] = {{"Dachplan.png", CSize(680, 360)},
                    {"Fenster.png", CSize(420, 150)},
                    {"Hauptfenster-Office2003-96dpi.png", CSize(640, 360)},
                    {"Hauptfenster-Windows7-96dpi.png", CSize(640, 360)},
                    {"Kontextmenue-96dpi.png", CSize(0, 0)},
                    {"Wartedialog.png", CSize(336, 105)}};
    for (const auto& picture : pictures) {
        CImageBase image;
        const std::string path = run.outputFolder + "/" + picture.file;
        ASSERT_TRUE(image.LoadFromFile(path.c_str())) << path;
        if (picture.size.cx > 0) { // a popup menu is as large as its items need
            EXPECT_EQ(image.GetSize(), picture.size) << picture.file;
        }
    }

    CZipArchiveMantel archive;
    ASSERT_TRUE(
        archive.Open((run.outputFolder + "/Dachplaner.zip").c_str(), CZipArchive::zipOpenReadOnly));
    std::set<std::string> names;
    for (int i = 0; i < archive.GetCount(); ++i)
        names.insert(archive.GetFileName(i).StdString());
    EXPECT_EQ(names, (std::set<std::string>{"Dachplaner.ini", "Mailauftrag.xml", "Hinweis.txt",
                                            "Trace\\Dachplaner-Demo.out"}));
    EXPECT_NE(
        krd::test::ReadFileBytes(run.outputFolder + "/Mailauftrag.xml").find("planung@example.org"),
        std::string::npos);
}

TEST(DemoProgram, MissingLanguageModuleFailsThatStepOnlyAndTheExitCode) {
    const std::string programFolder = krd::test::TestRoot() + "/ohne-englisch";
    fs::copy(KRD_DEMO_PROGRAM_DIR, programFolder,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    fs::remove(programFolder + "/System/Lang/english/krd-demo.so");

    const DemoRun run = RunDemo(programFolder);
    EXPECT_EQ(run.exitCode, 1) << run.report;
    EXPECT_NE(run.report.find("Das englische Sprachmodul wurde nicht geladen."), std::string::npos)
        << run.report;
    EXPECT_NE(run.report.find("krd-demo.so"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("1 von 10 Schritten sind fehlgeschlagen: Sprachen;"),
              std::string::npos)
        << run.report;
    // The steps after the failed one still ran.
    EXPECT_TRUE(fs::exists(run.outputFolder + "/Fenster.png")) << run.report;
}

} // namespace
