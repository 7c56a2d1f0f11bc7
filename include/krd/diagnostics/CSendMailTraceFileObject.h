// CSendMailTraceFileObject.h: the log of the mail sending, a trace file of the same kind.
#pragma once

#include <krd/platform/base.h>
#include <krd/platform/system/CStdioFile.h>

/// The mail sending's log: the same fields, constructor and write cycle as CTraceFileObject,
/// with text writes only and no virtual writing operations.
class KRD_API CSendMailTraceFileObject {
public:
    explicit CSendMailTraceFileObject(CString fileName);
    virtual ~CSendMailTraceFileObject();
    CSendMailTraceFileObject(const CSendMailTraceFileObject&) = delete;
    CSendMailTraceFileObject& operator=(const CSendMailTraceFileObject&) = delete;

    void DoTrace(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void DoTraceWithCurrentTime(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteBuffer(const char* text);

    /// The next write creates the file anew (restart) or appends to it (continue).
    void SetErsterSchreibzugriff(int firstWrite) { m_bErsterSchreibzugriff = firstWrite; }
    const CString& GetDateiname() const { return m_strDateiname; }
    int IsEnabled() const { return m_bEnabled; }

private:
    void WriteText(const char* text);

    CString m_strDateiname;
    CStdioFile m_File;
    int m_bErsterSchreibzugriff = 1;
    int m_bEnabled = 1;
    int m_bAnhaengenBeimErstenOeffnen = 0;
    CCriticalSection m_Lock;
};
