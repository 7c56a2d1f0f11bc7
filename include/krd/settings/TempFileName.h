// TempFileName.h: unique temporary files in the user's temporary folder, with German error
// texts.
#pragma once

#include <krd/platform/base.h>

/// Creates a new empty file with a unique name (prefix: its first three characters) in the
/// temporary folder and returns its path in name. On failure returns false with a German
/// error text, which is also written to the trace file "GetTempFileName.Fehler.txt".
KRD_API bool GetTempFileNameA(const CString& prefix, CString& name, CString& error);
/// The same; the empty text on failure.
KRD_API CString GetTempFileNameA(const CString& prefix);
