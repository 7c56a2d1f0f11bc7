// TempFileName.cpp: unique temporary files in the user's temporary folder, with German error
// texts.
#include <krd/settings/TempFileName.h>

#include <krd/settings/detail/TempFileFailureTrace.h>

#include <krd/platform/system/TempFiles.h>

namespace {

bool CreateIn(const char* folder, const CString& prefix, CString& name) {
    char created[MAX_PATH] = {};
    // A unique number of 0 makes GetTempFileNameA create an empty file under a generated name, so
    // the returned name already exists on disk.
    if (::GetTempFileNameA(folder, prefix, 0, created) == 0)
        return false;
    name = created;
    return true;
}

} // namespace

bool GetTempFileNameA(const CString& prefix, CString& name, CString& error) {
    char folder[MAX_PATH] = {};
    const DWORD length = GetTempPathA(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH) {
        error = "GetTempFileName/GetTempPath fehlgeschlagen ";
        error.AppendFormat(" Fehlercode: %u", GetLastError());
        // Every failure is both returned in error and appended to the failure trace.
        krd::AppendTempFileFailureTrace(error + "\n");
        return false;
    }
    if (CreateIn(folder, prefix, name))
        return true;
    const DWORD firstError = GetLastError();
    char longFolder[MAX_PATH] = {};
    // When the first try fails, the temporary folder is tried again in its long form. The error
    // code reported is that of the first try.
    const DWORD longLength = GetLongPathNameA(folder, longFolder, MAX_PATH);
    const bool haveLongFolder = longLength > 0 && longLength < MAX_PATH;
    if (haveLongFolder && CreateIn(longFolder, prefix, name))
        return true;
    error = "GetTempFileName/GetTempFileName fehlgeschlagen.";
    error.AppendFormat(" Fehlercode: %u", firstError);
    error.AppendFormat(" (GetLongPathName: %s)", haveLongFolder ? "success" : "error");
    CString trace;
    trace.Format("%s\nTempPath: %s\nBaseName: %s\n", error.GetString(), folder, prefix.GetString());
    krd::AppendTempFileFailureTrace(trace);
    return false;
}

// Failure gives an empty text, and the error message is dropped.
CString GetTempFileNameA(const CString& prefix) {
    CString name;
    CString error;
    return GetTempFileNameA(prefix, name, error) ? name : CString();
}
