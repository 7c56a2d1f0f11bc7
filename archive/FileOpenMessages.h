// FileOpenMessages.h: the messages for files that cannot be opened, as the archive functions
// report them.
#pragma once

#include <krd/platform/base/CString.h>

namespace krd::archive {

enum class OpenPurpose { Reading, Writing };

/// "Die Datei", the path and "kann nicht zum Lesen (Schreiben) geöffnet werden.", one per line.
CString FileOpenErrorText(OpenPurpose purpose, const CString& path);

} // namespace krd::archive
