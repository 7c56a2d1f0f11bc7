// LibraryLoadTime.h: the moment of the library's load, from which the start trace counts.
#pragma once

namespace krd {

/// Notes the time of the library's load, from which TRACECurrentTime counts; the library's
/// start-up calls it first.
void NoteLibraryLoadTime();

} // namespace krd
