// CrashThread.h: the crash thread, which runs the top-level filter for a thread that crashed,
// and the hand-over from the crashed thread's signal handler to it.
#pragma once

#include <krd/platform/system/ExceptionFilter.h>

namespace krd {

/// Starts the crash thread of the process, once (the first call wins; later calls return at
/// once). The thread waits, with its own heap, for exceptions to report.
void StartCrashThread();

/// The verdict when no crash thread can take the exception: none runs in this process (a
/// child forked without it), or the crashing thread is the crash thread itself.
constexpr LONG kNoCrashThread = 2;

/// Hands the exception of the calling thread to the crash thread and waits for the top-level
/// filter's verdict. A second exception waits until the first one's report is over. When the
/// report overruns its bounds the process ends here by the signal's default action.
/// Async-signal-safe.
LONG HandOverToCrashThread(const EXCEPTION_RECORD& record, const CONTEXT& context,
                           int signalNumber);

/// Ends the process by the signal's default action (as if nobody had handled it).
/// Async-signal-safe.
[[noreturn]] void EndProcessBySignal(int signalNumber);

/// The thread whose exception the crash thread is reporting (0 when none): the dump writer
/// takes its registers from the exception and does not stop it again.
DWORD ThreadOfReportedException();

/// Runs the installed top-level filter, or the platform's default handling without one.
LONG RunTopLevelFilter(EXCEPTION_POINTERS* pointers);

} // namespace krd
