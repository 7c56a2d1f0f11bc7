// CTraceFileObject.cpp: a trace file that is opened, appended, flushed and closed for every write.
#include <krd/diagnostics/CTraceFileObject.h>

#include "TraceWriteCycle.h"

// The constructor only stores the name; the write cycle opens the file on each write.
CTraceFileObject::CTraceFileObject(CString fileName) : m_strDateiname(std::move(fileName)) {}

CTraceFileObject::~CTraceFileObject() = default;

void CTraceFileObject::DoTrace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const CString text = krd::FormatTraceText(format, args);
    va_end(args);
    WriteBuffer(text.GetString());
}

void CTraceFileObject::DoTraceWithCurrentTime(const char* format, ...) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    va_list args;
    va_start(args, format);
    const CString message = krd::FormatTraceText(format, args);
    va_end(args);
    WriteBuffer(krd::TimeStampedLine(now, message).GetString());
}

void CTraceFileObject::WriteBuffer(const char* text) {
    // Text writes pass length 0 and asBytes 0; the byte overload passes its length and 1.
    WriteBuffer_NoThrow(text, 0, 0);
}

void CTraceFileObject::WriteBuffer(const void* data, int length) {
    WriteBuffer_NoThrow(data, length, 1);
}

// This is the only write path that may throw; both public writes reach it through
// WriteBuffer_NoThrow.
void CTraceFileObject::WriteBuffer_CanThrow(const void* data, int length, int asBytes) {
    krd::RunTraceWriteCycle({m_strDateiname, m_File, m_bErsterSchreibzugriff, m_bEnabled,
                             m_bAnhaengenBeimErstenOeffnen, m_Lock},
                            data, length, asBytes);
}

void CTraceFileObject::WriteBuffer_NoThrow(const void* data, int length, int asBytes) {
    // A null buffer is ignored before the write cycle runs.
    if (data == nullptr)
        return;
    try {
        WriteBuffer_CanThrow(data, length, asBytes);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
        // A diagnostic write never reports a failure.
    }
}
