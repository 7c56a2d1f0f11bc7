// UnhandledExceptionFilter.h: the library's crash filter and invalid-parameter handler, the error
// protocol on request, internal errors, the repair functions and the globals through which
// programs adapt the crash handling.
#pragma once

#include <krd/diagnostics/CTraceDateinamen.h>
#include <krd/platform/base.h>
#include <krd/platform/system/MiniDump.h>

/// When true, a crash ends the process without a report, and an invalid argument at once.
KRD_API extern bool bIgnoreMyUnhandledExceptionFilter;
/// Set by the application object after a resume from suspend while the program runs from a
/// network drive; when true, a crash ends the process without a report.
KRD_API extern bool bShutDownPrg_After_PowerBroadCast;
/// When not empty, a crash shows only this text (stop icon) instead of writing a protocol.
KRD_API extern CString MeldungUnhandledExceptionFilter;
/// The crashes the filter took; stays 1 after the first.
KRD_API extern LONG UnhandledExceptionFilterAufgerufen;
/// The dump writer; set by InitMiniDump unless the installation switched dumps off.
KRD_API extern MINIDUMPWRITEDUMP pMiniDumpWriteDumpFct;
/// Set by the program: called instead of the report for an in-page error.
KRD_API extern void (*pDoShowInPageErrorDialog)();

/// Installs the crash filter and the invalid-parameter handler, locks the filter installer
/// against later replacement and arms the crash signals again; called by the library's entry
/// notification for every reason (and so at the start of every thread).
KRD_API void InitUnhandledExceptionFilter();

/// Sets pMiniDumpWriteDumpFct to the built-in dump writer, once per process. An installation
/// switches dumps off with a file named "MinidumpAus" in the program's folder: the pointer
/// then stays null, reports say that no dump can be written, and no mail dialog opens.
KRD_API void InitMiniDump();

/// Writes the small and the full dump of the protocol from a worker thread (without exception
/// information) and waits for it, polling once a second, under the wait cursor.
KRD_API void SchreibeMinidumpAlsThread(CTraceDateinamen& protocol);

/// Writes a complete protocol on request (information file with the text, both dumps) and
/// offers it by mail; with ask, only after the user said yes. Calls while one runs are ignored.
KRD_API void MinidumpErzeugen(const CString& text, bool ask);

/// Reports an internal error (formatted like printf, without length limit) and offers a
/// protocol.
KRD_API void AssertInternerFehler(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Appends the function to the automatic repair functions unless it is there already.
KRD_API void Register_AutomatischeReparaturfunktion(int (*function)());
/// Sets (replaces) the manual repair function; null removes it.
KRD_API void SetManuelleReparaturfunktion(void (*function)(CString));
/// Calls the automatic repair functions in order until one returns non-zero: 1 then, else 0.
KRD_API int DoAutomatischeReparatur();
/// Calls the manual repair function with the text and returns 1; 0 without one.
KRD_API int DoManuelleReparatur(CString text);

/// Kept for programs that switch the run-time's report mode for a scope; it has no effect.
class KRD_API CTempCrtReportModeHelper {
public:
    explicit CTempCrtReportModeHelper(int) {}
    ~CTempCrtReportModeHelper() {}
    CTempCrtReportModeHelper& operator=(const CTempCrtReportModeHelper&) { return *this; }
};
