// TempFileFailureTrace.h: where the temporary-file functions write their failures. The trace
// files belong to the diagnostics, a layer above the settings; the library's start-up connects
// the two.
#pragma once

#include <krd/platform/base/CString.h>

namespace krd {

/// Writes one failure text of the temporary-file functions.
using TempFileFailureWriter = void (*)(const CString& text);

/// Sets the writer of the failures; the library's start-up sets the diagnostics' one
/// (WriteTempFileFailureTrace). Without a writer failures are not written.
void SetTempFileFailureWriter(TempFileFailureWriter writer);

/// Hands the text to the writer, if one is set. Never reports a failure.
void AppendTempFileFailureTrace(const CString& text);

} // namespace krd
