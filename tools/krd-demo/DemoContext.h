// DemoContext.h: what the steps of the demo tour share: the output folder, the program's
// resources and the last message box the library showed.
#pragma once

#include "MessageBoxRecorder.h"

#include <krd/platform/base.h>
#include <krd/resources/CResourceManager.h>

#include <memory>

struct DemoContext {
    /// Where the tour writes its files: Windows form, ends with "\".
    CString outputFolder;
    /// The demo program's resource manager: its strings in the chosen language.
    CResourceManager& resources;
    /// Records the boxes the library shows (headless: nobody clicks).
    std::shared_ptr<MessageBoxRecorder> boxes;
};

/// The demo's steps, in the order of the tour; each reports its results and failures and
/// returns whether it succeeded.
class DemoReport;
bool ShowStart(DemoReport& report, DemoContext& context);
bool ShowSettings(DemoReport& report, DemoContext& context);
bool ShowTrace(DemoReport& report, DemoContext& context);
bool ShowLanguages(DemoReport& report, DemoContext& context);
bool ShowRoofAreas(DemoReport& report, DemoContext& context);
bool ShowMailRequest(DemoReport& report, DemoContext& context);
bool ShowArchives(DemoReport& report, DemoContext& context);
bool ShowDrawing(DemoReport& report, DemoContext& context);
bool ShowMainFrame(DemoReport& report, DemoContext& context);
bool ShowCoordination(DemoReport& report, DemoContext& context);
