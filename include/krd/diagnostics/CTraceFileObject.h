// CTraceFileObject.h: a trace file that is opened, appended, flushed and closed for every write.
#pragma once

#include <krd/platform/base.h>
#include <krd/platform/system/CStdioFile.h>

/// A trace file. It is never held open: each write opens the file (exclusively, so that no
/// other process writes into the middle of a line), seeks to its end, writes, flushes and
/// closes it, so that everything written before a crash is on disk. The first write of the
/// object creates or truncates the file; a failed open disables the object for good, so a
/// trace file deleted by someone else is not created again. Text mode: every "\n" becomes
/// CR LF in the file.
class KRD_API CTraceFileObject {
public:
    explicit CTraceFileObject(CString fileName);
    virtual ~CTraceFileObject();
    CTraceFileObject(const CTraceFileObject&) = delete;
    CTraceFileObject& operator=(const CTraceFileObject&) = delete;

    /// Formats like printf and writes the text unchanged (callers add "\n").
    void DoTrace(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// Writes "dd.mm.yyyy hh:mm:ss.mmm message\n" with the local time.
    void DoTraceWithCurrentTime(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// Writes a zero-terminated text.
    void WriteBuffer(const char* text);
    /// Writes length bytes ("\n" among them still becomes CR LF).
    void WriteBuffer(const void* data, int length);
    /// One write cycle; exceptions of the file layer pass through.
    virtual void WriteBuffer_CanThrow(const void* data, int length, int asBytes);
    /// One write cycle through the virtual slot; every exception is swallowed.
    void WriteBuffer_NoThrow(const void* data, int length, int asBytes);

    const CString& GetDateiname() const { return m_strDateiname; }
    /// Replaces the file name; meant for owners that name the file before the first write.
    void SetDateiname(const CString& fileName) { m_strDateiname = fileName; }
    int IsEnabled() const { return m_bEnabled; }

protected:
    CString m_strDateiname;
    CStdioFile m_File;
    int m_bErsterSchreibzugriff = 1;
    int m_bEnabled = 1;
    int m_bAnhaengenBeimErstenOeffnen = 0;
    CCriticalSection m_Lock;
};
