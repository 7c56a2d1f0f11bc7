// StringReader.h: reads one string of a module's string table, telling a missing string from an
// empty one.
#pragma once

#include <krd/platform/base.h>

namespace krd {

struct StringRead {
    bool found = false;
    CString text;
};

/// The string with that id of the module (null: the program's executable), in the system code
/// page. Not found when the module has no such string block or the block ends before the entry
/// (last error ERROR_NOT_FOUND then).
StringRead ReadString(HINSTANCE module, UINT id);

} // namespace krd
