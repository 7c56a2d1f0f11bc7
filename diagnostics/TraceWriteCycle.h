// TraceWriteCycle.h: what all trace files share: message formatting, the time-stamped line and
// the open-append-flush-close cycle.
#pragma once

#include <krd/platform/base.h>
#include <krd/platform/system/CStdioFile.h>

#include <cstdarg>

namespace krd {

/// The state of one trace file: its name, the file object used inside a cycle, the flags and
/// the lock of the cycle.
struct TraceFileState {
    CString& fileName;
    CStdioFile& file;
    int& firstWrite;
    int& enabled;
    const int& appendOnFirstOpen;
    CCriticalSection& lock;
};

/// Formats a message without length limit. The buffer grows in steps of 100 characters, so a
/// message of 100 characters fits the first buffer and one of 101 takes 200.
CString FormatTraceText(const char* format, va_list args);

/// "dd.mm.yyyy hh:mm:ss.mmm message\n" with the given local time.
CString TimeStampedLine(const SYSTEMTIME& time, const CString& message);

/// One write cycle: open (creating or truncating on the first write), seek to the end, write
/// the text or the bytes, flush, close. A failed open disables the trace file; an exception of
/// the file layer closes the file and passes through.
void RunTraceWriteCycle(const TraceFileState& state, const void* data, int length, int asBytes);

} // namespace krd
