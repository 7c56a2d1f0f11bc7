// TraceWriteCycle.cpp: message formatting, the time-stamped line and the write cycle of trace
// files.
#include "TraceWriteCycle.h"

#include <cstdio>
#include <vector>

namespace krd {

CString FormatTraceText(const char* format, va_list args) {
    constexpr int kStep = 100;
    char first[kStep + 1];
    va_list again;
    va_copy(again, args);
    const int needed = std::vsnprintf(first, sizeof first, format, args);
    CString text;
    if (needed > kStep) {
        // The buffer grows by 100 characters until the message fits; vsnprintf tells the
        // length, so the step that fits is taken at once.
        const int capacity = (needed + kStep - 1) / kStep * kStep;
        std::vsnprintf(text.GetBufferSetLength(capacity), static_cast<size_t>(capacity) + 1, format,
                       again);
        text.ReleaseBuffer(needed);
    } else if (needed > 0) {
        text = CString(first, needed);
    }
    va_end(again);
    return text;
}

CString TimeStampedLine(const SYSTEMTIME& t, const CString& message) {
    CString line;
    line.Format("%02d.%02d.%04d %02d:%02d:%02d.%03d %s\n", t.wDay, t.wMonth, t.wYear, t.wHour,
                t.wMinute, t.wSecond, t.wMilliseconds, message.GetString());
    return line;
}

void RunTraceWriteCycle(const TraceFileState& state, const void* data, int length, int asBytes) {
    // The flag is read under the lock too: a cycle of another thread may be clearing it.
    CSingleLock lock(&state.lock, TRUE);
    if (!state.enabled)
        return;
    UINT flags = CFile::modeWrite;
    if (state.firstWrite)
        flags |= CFile::modeCreate | (state.appendOnFirstOpen ? UINT{CFile::modeNoTruncate} : 0u);
    // No share flag: the file is held exclusively for the cycle, so a line of another process
    // never lands in the middle of this one.
    state.enabled = state.file.Open(state.fileName, flags);
    state.firstWrite = 0;
    if (!state.enabled)
        return;
    try {
        // The file object writes at the end: opened without create, or with create and no
        // truncation, it appends; truncated it is empty. No seek of our own is needed.
        if (asBytes)
            state.file.Write(data, static_cast<UINT>(length > 0 ? length : 0));
        else
            state.file.WriteString(static_cast<const char*>(data));
        state.file.Flush();
        state.file.Close();
    } catch (...) {
        state.file.Abort();
        throw;
    }
}

} // namespace krd
