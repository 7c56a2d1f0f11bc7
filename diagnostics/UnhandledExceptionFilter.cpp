// UnhandledExceptionFilter.cpp: the library's crash filter and invalid-parameter handler, and their
// installation at every notification of the library's entry.
//
// The filter runs on the port layer's crash thread while the crashed thread waits in its signal
// handler (docs/decisions/crash-handling.md): the steps and texts are those a person of the
// family's programs knows, in their order; the dumps are written with the crashed thread's
// registers, and its stack, symbolized, goes into the information file after the module list.
#include <krd/diagnostics/UnhandledExceptionFilter.h>
#include <krd/diagnostics/detail/CrashReport.h>
#include <krd/platform/afx/CWinApp.h>
#include <krd/platform/base/InvalidParameter.h>
#include <krd/platform/system/detail/ExceptionDispatch.h>
#include <krd/platform/system/detail/StackTrace.h>
#include <krd/platform/ui/Cursor.h>
#include <krd/platform/ui/FatalAppExit.h>
#include <krd/platform/ui/MessageBox.h>

#include "CrashProtocol.h"

#include <atomic>
#include <memory>
#include <vector>

namespace {

// The filter that was installed before ours; WeiterGeben passes the exception on to it.
constinit std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> gVorherigerFilter{nullptr};
constinit std::atomic<_invalid_parameter_handler> gVorherigerParameterHandler{nullptr};
// Counts the entries that got past the early returns; only the first of them writes a report.
constinit std::atomic<LONG> gAbsturzZaehler{0};

const char kSichernFrage[] = "Versuchen ge\xF6"
                             "ffnete Dokumente zu sichern?\n"
                             "Wenn ja -> Programmende und Sicherung best\xE4tigen!";

// Null when there is no application object, and then the program's line in the report shows a null
// base.
HINSTANCE ProgrammInstanz() {
    const CWinApp* app = AfxGetApp();
    return app != nullptr ? app->m_hInstance : nullptr;
}

// The report gives path and build date, time, exception name, address, module line, then the
// output lines; it is shown in a box and then written to the information file.
CString AbsturzBericht(const EXCEPTION_RECORD& record, CTraceDateinamen& protocol,
                       const std::vector<krd::CrashReportModule>& modules) {
    CString report = krd::ProgrammPfad() + "\n" + krd::BuildDate() + "\n\n";
    report += CTime::GetCurrentTime().Format("Absturz am %d.%m.%Y %H:%M:%S") + "\n\n";
    report += krd::ExceptionName(record.ExceptionCode) + "\n";
    report.AppendFormat("Fehleradresse: %p\n", record.ExceptionAddress);
    report += krd::ModuleLine(record.ExceptionAddress, modules, ProgrammInstanz()) + "\n\n";
    report += krd::ProtokollAusgabeZeilen(protocol);
    return report;
}

void SchreibeModulliste(CTraceFileObject& trace,
                        const std::vector<krd::CrashReportModule>& modules) {
    for (const krd::CrashReportModule& module : modules)
        trace.DoTrace("%s: %p\n", module.name.GetString(), static_cast<void*>(module.instance));
    // The program's instance is written last, after all modules from the source.
    trace.DoTrace("%s: %p\n", "<current program>", static_cast<void*>(ProgrammInstanz()));
}

void SchreibeAufrufstapel(CTraceFileObject& trace, const CONTEXT* context) {
    // Without a register context, or when symbolizing gives an empty text, no stack section is
    // written.
    if (context == nullptr)
        return;
    const CString stack = krd::SymbolizedStackTrace(*context);
    if (!stack.IsEmpty())
        trace.DoTrace("\nAufrufstapel des abgest\xFCrzten Threads:\n%s", stack.GetString());
}

/// Step 9: offers to save the open documents through the application object.
void FrageNachSicherung() {
    CWinApp* app = AfxGetApp();
    // Without an application object nothing can be saved, so no question is asked.
    if (app == nullptr)
        return;
    if (krd::ZeigeMeldung(kSichernFrage, "Information", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The guard also spans SaveAllModified, which may show dialogs of its own.
    const krd::CrashReportDialogStep person;
    app->SaveAllModified();
}

/// Step 10: both dumps with the exception, then the mail dialog, under the wait cursor.
void SchreibeDumpsUndSende(EXCEPTION_POINTERS* pointers, CTraceDateinamen& protocol) {
    // Without a dump writer there are neither dumps nor a mail, and no wait cursor is begun.
    if (pMiniDumpWriteDumpFct == nullptr)
        return;
    BeginWaitCursor();
    krd::ZeigeMeldung(krd::kDumpHinweis, krd::ProgrammTitel(), MB_OK | MB_ICONINFORMATION);
    // Both dumps name the crashed thread, so they show its state and not the one of the thread
    // writing them.
    const DWORD thread = krd::ThreadOfCurrentException();
    krd::SchreibeDump(protocol.GetStackTraceDateiname(), MiniDumpNormal, pointers, thread);
    krd::SchreibeDump(protocol.GetFullDumpStackTraceDateiname(), MiniDumpWithFullMemory, pointers,
                      thread);
    {
        const krd::CrashReportDialogStep person;
        protocol.SendAsMail(1);
    }
    EndWaitCursor();
}

// Without a previous filter, the system's default handling takes over.
LONG WeiterGeben(EXCEPTION_POINTERS* pointers) {
    if (const LPTOP_LEVEL_EXCEPTION_FILTER previous = gVorherigerFilter.load())
        return previous(pointers);
    return UnhandledExceptionFilter(pointers);
}

LONG KrdUnhandledExceptionFilter(EXCEPTION_POINTERS* pointers) {
    const DWORD code = pointers->ExceptionRecord->ExceptionCode;
    // Either flag ends handling at once, with no box and no dump.
    if (bIgnoreMyUnhandledExceptionFilter || bShutDownPrg_After_PowerBroadCast)
        return EXCEPTION_EXECUTE_HANDLER;
    // Breakpoints resume the program instead of producing a report.
    if (code == EXCEPTION_BREAKPOINT)
        return EXCEPTION_CONTINUE_EXECUTION;
    // In-page errors get their own dialog only when one is set; without one they take the normal
    // crash path.
    if (pDoShowInPageErrorDialog != nullptr && code == EXCEPTION_IN_PAGE_ERROR) {
        pDoShowInPageErrorDialog();
        return EXCEPTION_EXECUTE_HANDLER;
    }
    // The first crash gets 1 and goes on; any later one, or one that arrives during the report,
    // gets 2 or more and returns at once. The exported counter is raised for every one of them and
    // lowered again for the later ones, so it stays at 1 after the first.
    const LONG crashes = ++gAbsturzZaehler;
    __atomic_add_fetch(&UnhandledExceptionFilterAufgerufen, 1, __ATOMIC_SEQ_CST);
    if (crashes != 1) {
        __atomic_sub_fetch(&UnhandledExceptionFilterAufgerufen, 1, __ATOMIC_SEQ_CST);
        return EXCEPTION_EXECUTE_HANDLER;
    }
    // A message set by the program replaces the whole report: it is shown and the exception is
    // passed on, with no protocol and no dumps.
    if (!MeldungUnhandledExceptionFilter.IsEmpty()) {
        krd::ZeigeMeldung(MeldungUnhandledExceptionFilter, krd::ProgrammTitel(),
                          MB_OK | MB_ICONHAND);
        return WeiterGeben(pointers);
    }
    // Called before the report is built, because its last lines depend on whether a dump writer is
    // set.
    InitMiniDump();
    // Fetched once, so the module line in the report and the module list in the file use the same
    // data.
    const std::vector<krd::CrashReportModule> modules = krd::CrashReportModules();
    auto protocol = std::make_unique<CTraceDateinamen>();
    const CString report = AbsturzBericht(*pointers->ExceptionRecord, *protocol, modules);
    krd::ZeigeMeldung(report, "Exception occured", MB_OK | MB_ICONHAND);
    protocol->m_InfoTrace.DoTrace("%s\n", report.GetString());
    SchreibeModulliste(protocol->m_InfoTrace, modules);
    SchreibeAufrufstapel(protocol->m_InfoTrace, pointers->ContextRecord);
    // The offer to save documents comes before the slow dump writing.
    FrageNachSicherung();
    SchreibeDumpsUndSende(pointers, *protocol);
    // The protocol is destroyed here, before the previous filter or the system's handling takes
    // over.
    protocol.reset();
    return WeiterGeben(pointers);
}

CString Schmal(const WCHAR* text) {
    // The length counts the terminator: "abc" gives 4, and the string gets 3 characters. A result
    // of 1 or less means an empty text or a failed conversion, and gives an empty string.
    const int length = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return CString();
    CString narrow;
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.GetBufferSetLength(length - 1), length, nullptr,
                        nullptr);
    narrow.ReleaseBuffer(length - 1);
    return narrow;
}

void KrdInvalidParameterHandler(const WCHAR* expression, const WCHAR* function, const WCHAR* file,
                                unsigned int line, UINT_PTR) {
    // With the ignore flag set, no report and no dump are made; the program only exits.
    if (!bIgnoreMyUnhandledExceptionFilter) {
        auto protocol = std::make_unique<CTraceDateinamen>();
        // A separate trace object on the information file's path takes the report text.
        auto trace = std::make_unique<CTraceFileObject>(protocol->GetInfoTraceDateiname());
        InitMiniDump();
        CString text = krd::ProgrammPfad() + "\n" + krd::BuildDate() + "\n";
        text += "\nEs wurde ein ung\xFCltiges Argument festgestellt.\n";
        if (expression != nullptr)
            text += Schmal(expression) + "\n";
        if (function != nullptr)
            text += Schmal(function) + "\n";
        if (file != nullptr)
            text.AppendFormat("%s Line: %d\n", Schmal(file).GetString(), int(line));
        text += krd::ProtokollAusgabeZeilen(*protocol);
        krd::ZeigeMeldung(text, "ung\xFCltiges Argument", MB_OK | MB_ICONHAND);
        trace->DoTrace("%s\n", text.GetString());
        // The dumps are written on a worker thread with no exception information, as for a
        // protocol made on request.
        SchreibeMinidumpAlsThread(*protocol);
        protocol->SendAsMail(1);
    }
    // Reached on both paths, so the program always ends after an invalid parameter.
    FatalAppExitA(0, "Es ist ein ung\xFCltiger Parameter verwendet worden.");
}

} // namespace

void InitUnhandledExceptionFilter() {
    // The filter that was installed before is kept, so WeiterGeben can hand crashes on to it.
    gVorherigerFilter.store(SetUnhandledExceptionFilter(&KrdUnhandledExceptionFilter));
    // Nobody replaces the filter after this: later installers get null and change nothing.
    krd::LockUnhandledExceptionFilter();
    // The handler that was installed before is kept as well.
    gVorherigerParameterHandler.store(_set_invalid_parameter_handler(&KrdInvalidParameterHandler));
    krd::ArmExceptionDispatch();
}
