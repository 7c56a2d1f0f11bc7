// CSendMailTraceFileObject.cpp: the log of the mail sending and its two accessors.
#include <krd/diagnostics/CSendMailTraceFileObject.h>

#include <krd/platform/system/ShellFolders.h>

#include "TraceWriteCycle.h"
#include <krd/diagnostics/detail/SendMailTrace.h>

CSendMailTraceFileObject::CSendMailTraceFileObject(CString fileName)
    : m_strDateiname(std::move(fileName)) {}

CSendMailTraceFileObject::~CSendMailTraceFileObject() = default;

void CSendMailTraceFileObject::DoTrace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The text is formatted and va_end has run before the write begins, so a write that throws
    // leaves no argument list open.
    const CString text = krd::FormatTraceText(format, args);
    va_end(args);
    WriteText(text.GetString());
}

void CSendMailTraceFileObject::DoTraceWithCurrentTime(const char* format, ...) {
    SYSTEMTIME now;
    // The time is taken before formatting, so the stamp records the moment of the call.
    GetLocalTime(&now);
    va_list args;
    va_start(args, format);
    const CString message = krd::FormatTraceText(format, args);
    va_end(args);
    WriteText(krd::TimeStampedLine(now, message).GetString());
}

void CSendMailTraceFileObject::WriteBuffer(const char* text) {
    WriteText(text);
}

// A null text is ignored. The write cycle receives the object's name, file, first-write flag,
// enabled flag, append flag and lock, and gets the text with length 0 and asBytes 0.
void CSendMailTraceFileObject::WriteText(const char* text) {
    if (text == nullptr)
        return;
    try {
        krd::RunTraceWriteCycle({m_strDateiname, m_File, m_bErsterSchreibzugriff, m_bEnabled,
                                 m_bAnhaengenBeimErstenOeffnen, m_Lock},
                                text, 0, 0);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
        // A diagnostic write never reports a failure.
    }
}

namespace krd {
namespace {

// One shared object is created on first use. If the folder cannot be read, the file name becomes
// "\KRSendMail.txt".
CSendMailTraceFileObject& SendMailTrace() {
    // The documents folder as the system reports it, without the configured alternative.
    static CSendMailTraceFileObject trace([] {
        char folder[MAX_PATH] = "";
        if (SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK)
            folder[0] = '\0';
        return CString(folder) + "\\KRSendMail.txt";
    }());
    return trace;
}

} // namespace

CSendMailTraceFileObject& GetSendMailTrace_Neustart() {
    CSendMailTraceFileObject& trace = SendMailTrace();
    // Both accessors return the same object; this one sets the first-write flag to 1, and
    // GetSendMailTrace_Weiter sets it to 0.
    trace.SetErsterSchreibzugriff(1);
    return trace;
}

CSendMailTraceFileObject& GetSendMailTrace_Weiter() {
    CSendMailTraceFileObject& trace = SendMailTrace();
    trace.SetErsterSchreibzugriff(0);
    return trace;
}

} // namespace krd
