// LibraryLoad.cpp: what happens when the library is loaded and unloaded, in one explicit order.
//
// The library has no global object whose construction does work, except the exported objects
// the programs name (KRD_EXPORTED_OBJECT), which are built with an explicit priority before this
// start-up runs. Everything else is made here, step by step, or by function-local statics on
// first use, so that nothing depends on the order in which the linker puts the library's files.
#include <krd/coordination/InstanceRegistry.h>
#include <krd/coordination/detail/InstanceRegistryForCrashReport.h>
#include <krd/core/detail/InternalMessages.h>
#include <krd/diagnostics/ProgrammStartTrace.h>
#include <krd/diagnostics/TraceFiles.h>
#include <krd/diagnostics/detail/LibraryLoadTime.h>
#include <krd/diagnostics/detail/TempFileFailureTrace.h>
#include <krd/mail/detail/FehlerprotokollMaildialog.h>
#include <krd/menus/detail/ToolbarTraceId.h>
#include <krd/platform/base/detail/InitOrder.h>
#include <krd/platform/system/detail/LibraryEntry.h>
#include <krd/settings/detail/TempFileFailureTrace.h>

#include "DllMain.h"

namespace {

/// Sends the process detach when the library is unloaded (at exit or by dlclose). Made as the
/// start-up's last step, so it is destroyed before every object made before it.
struct DetachAtUnload {
    DetachAtUnload() = default;
    ~DetachAtUnload() { krd::DetachLibrary(); }
    DetachAtUnload(const DetachAtUnload&) = delete;
    DetachAtUnload& operator=(const DetachAtUnload&) = delete;
};

[[gnu::constructor(KRD_STARTUP_PRIORITY)]] void LoadLibraryProcess() {
    krd::NoteLibraryLoadTime();
    krd::SetTempFileFailureWriter(&krd::WriteTempFileFailureTrace);
    krd::RegisterLibraryMessages();
    krd::SetCrashReportModuleSource(&krd::CopyInstanceRegistryForCrashReport);
    krd::SetFehlerprotokollMailSender(&krd::ZeigeFehlerprotokollMaildialog);
    krd::SetToolbarTraceIdProvider(&krd::ToolbarTraceId);
    krd::AttachLibrary(&DllMain);
    static const DetachAtUnload detach;
}

} // namespace
