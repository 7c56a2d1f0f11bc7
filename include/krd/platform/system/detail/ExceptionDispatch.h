// ExceptionDispatch.h: how crash signals reach the top-level exception filter: arming the
// handlers, locking the filter installer, and the bounds of a crash report.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/system/ExceptionFilter.h>

namespace krd {

/// Makes crash signals reach the top-level filter: installs the handlers again where another
/// component replaced them (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT and the
/// terminate handler), gives the calling thread its alternate signal stack, and starts the
/// crash thread on the first call. Cheap enough to run at every module notification.
KRD_API void ArmExceptionDispatch();

/// Gives the crash signals and the terminate handler back to the host process for good: a host
/// that handles crashes itself (a fuzzer, which keeps the crashing input) installs its own
/// handlers after this, and nothing arms the library's again. Crashes then end the process
/// without the library's report.
KRD_API void LeaveCrashesToTheHost();

/// From now on SetUnhandledExceptionFilter changes nothing and returns null, whoever calls it.
KRD_API void LockUnhandledExceptionFilter();

/// True on the crash thread, where the top-level filter runs.
KRD_API bool OnCrashThread();

/// The thread whose exception the top-level filter is deciding about: on the crash thread the
/// crashed thread, elsewhere the calling thread.
KRD_API DWORD ThreadOfCurrentException();

/// Marks the part of a crash report that waits for a person (a message box, the program's own
/// save, the mail dialog). A report must finish each stretch between such steps within the step
/// limit and each such step within the dialog limit, or the process ends (see
/// docs/decisions/crash-handling.md).
class KRD_API CrashReportDialogStep {
public:
    CrashReportDialogStep();
    ~CrashReportDialogStep();
    CrashReportDialogStep(const CrashReportDialogStep&) = delete;
    CrashReportDialogStep& operator=(const CrashReportDialogStep&) = delete;
};

/// The exception as the port layer raised it for a signal: fills record and context from the
/// signal's information and the interrupted thread's registers. False for a signal that is no
/// exception. Exposed for the tests of the mapping.
KRD_API bool ExceptionFromSignal(int signalNumber, int signalCode, const void* faultAddress,
                                 const void* userContext, EXCEPTION_RECORD& record,
                                 CONTEXT& context);

} // namespace krd
