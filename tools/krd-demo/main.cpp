// main.cpp: the demo program of the family, "Dachplaner-Demo": a short tour through what the
// library gives a program, reported in German on standard output; its files land in the
// folder "Dachplaner-Demo" of the user's documents folder.
#include "DemoContext.h"
#include "DemoFiles.h"
#include "DemoIds.h"
#include "DemoReport.h"

#include <krd/core/app.h>
#include <krd/platform/afx/CWinApp.h>
#include <krd/platform/system/FileSystem.h>
#include <krd/platform/system/Modules.h>
#include <krd/platform/ui/Display.h>
#include <krd/platform/ui/Presenter.h>
#include <krd/settings/UserFolders.h>

#include <cstdio>
#include <memory>
#include <string_view>
#include <utility>

namespace {

/// The program's own resources: its strings and menus come from its language module when a
/// language other than German is chosen.
CDirekteUebersetzungResourceManager gDemoResources;

struct Step {
    const char* title;
    bool (*show)(DemoReport& report, DemoContext& context);
};

const Step kTour[] = {
    {"Start der Bibliothek", ShowStart}, {"Einstellungen", ShowSettings},
    {"Trace-Dateien", ShowTrace},        {"Sprachen", ShowLanguages},
    {"Dachflächen", ShowRoofAreas},      {"Mailauftrag", ShowMailRequest},
    {"Archive", ShowArchives},           {"Zeichnen", ShowDrawing},
    {"Hauptfenster", ShowMainFrame},     {"Laufende Programme", ShowCoordination},
};
constexpr int kSteps = static_cast<int>(sizeof kTour / sizeof kTour[0]);

/// Runs one step; an exception of the framework that escapes it fails the step with the
/// exception's message, and the tour goes on.
bool RunStep(const Step& step, DemoReport& report, DemoContext& context) {
    try {
        return step.show(report, context);
    } catch (CException* exception) {
        char message[512] = {};
        exception->GetErrorMessage(message, sizeof message);
        exception->Delete();
        report.Failure("Der Schritt wurde durch eine Ausnahme abgebrochen.", message);
        return false;
    }
}

/// The output folder below the documents folder, created when missing; empty when it cannot
/// be made.
CString MakeOutputFolder() {
    const CString documents = Help_GetSpecialFolder_Privat();
    if (documents.IsEmpty())
        return CString();
    const CString folder = documents + "Dachplaner-Demo\\";
    if (!CreateDirectoryA(folder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return CString();
    return folder;
}

/// The demo program's application: the tour runs in InitInstance, the main window it leaves
/// is closed through the message loop, and the report ends in the application's exit hook.
class CDachplanerApp : public CZUVAzuzBaseWinApp {
public:
    /// barsOnly: only the main window's step, for its pictures at another resolution;
    /// interactive: the main window stays open for a person until they close it.
    CDachplanerApp(std::shared_ptr<MessageBoxRecorder> boxes, bool barsOnly, bool interactive)
        : m_boxes(std::move(boxes)), m_barsOnly(barsOnly), m_interactive(interactive) {}

    BOOL InitInstance() override {
        if (!CZUVAzuzBaseWinApp::InitInstance())
            return FALSE;
        InitPrivateMFCIniVerwaltung("Dachplaner-Demo");
        std::printf("%s\n", DemoReport::Utf8(gDemoResources.Load(IDS_BEGRUESSUNG)).c_str());
        DemoContext context{MakeOutputFolder(), gDemoResources, m_boxes};
        if (context.outputFolder.IsEmpty()) {
            std::printf("FEHLER: Der Ausgabeordner im Dokumente-Ordner kann nicht angelegt "
                        "werden.\n");
            return FALSE;
        }
        m_outputFolder = context.outputFolder;
        for (int i = 0; i < kSteps; ++i) {
            if (m_barsOnly && kTour[i].show != ShowMainFrame)
                continue;
            m_report.BeginStep(i + 1, kTour[i].title);
            m_report.EndStep(RunStep(kTour[i], m_report, context));
        }
        Add_ExitInstance_Function([this] { PrintSummary(); }, this);
        if (m_interactive && m_pMainWnd != nullptr &&
            krd::DisplayBackendName() == std::string_view("x11")) {
            std::printf(
                "\nDas Hauptfenster bleibt offen; das Programm endet, wenn Sie es schlie\xC3\x9F"
                "en.\n");
            std::fflush(stdout);
            return TRUE;
        }
        if (m_interactive)
            std::printf("\nOhne Bildschirm (DISPLAY) bleibt kein Fenster offen; die Tour endet.\n");
        // The tour is over: the program ends as a user ends it, by closing its main window.
        if (m_pMainWnd != nullptr)
            m_pMainWnd->PostMessage(WM_CLOSE);
        return TRUE;
    }

    int ExitInstance() override {
        CZUVAzuzBaseWinApp::ExitInstance();
        return m_report.FailedSteps().empty() ? 0 : 1;
    }

private:
    void PrintSummary() const {
        std::printf("\nAusgabeordner: %s\n", DemoReport::Utf8(m_outputFolder).c_str());
        const CString linuxFolder = LinuxPathOf(m_outputFolder);
        if (!linuxFolder.IsEmpty())
            std::printf("               %s\n", DemoReport::Utf8(linuxFolder).c_str());
        const auto& failed = m_report.FailedSteps();
        if (failed.empty()) {
            if (m_barsOnly)
                std::printf("Der Schritt ist gelungen.\n");
            else
                std::printf("Alle %d Schritte sind gelungen.\n", kSteps);
            return;
        }
        std::printf("%d von %d Schritten sind fehlgeschlagen:", static_cast<int>(failed.size()),
                    kSteps);
        for (const std::string& title : failed)
            std::printf(" %s;", title.c_str());
        std::printf("\n");
    }

    std::shared_ptr<MessageBoxRecorder> m_boxes;
    bool m_barsOnly;
    bool m_interactive;
    DemoReport m_report;
    CString m_outputFolder;
};

} // namespace

int main(int argc, char** argv) {
    // "--leisten": only the main window with its bars, as `make demo` runs it once more at
    // another resolution (KRD_DPI).
    // "--interactive": the tour, then the main window stays open on the screen for a person.
    const bool barsOnly = argc > 1 && std::string_view(argv[1]) == "--leisten";
    const bool interactive = argc > 1 && std::string_view(argv[1]) == "--interactive";
    const HINSTANCE program = GetModuleHandleA(nullptr);
    gDemoResources.DllMain(program, DLL_PROCESS_ATTACH, nullptr);
    auto boxes = std::make_shared<MessageBoxRecorder>();
    const std::shared_ptr<krd::Presenter> previousPresenter = krd::SetPresenter(boxes);
    int exitCode = 1;
    {
        CDachplanerApp app(boxes, barsOnly, interactive);
        char commandLine[] = "";
        exitCode = AfxWinMain(program, nullptr, commandLine, SW_SHOW);
    }
    krd::SetPresenter(previousPresenter);
    gDemoResources.DllMain(program, DLL_PROCESS_DETACH, nullptr);
    return exitCode < 0 ? 1 : exitCode;
}
