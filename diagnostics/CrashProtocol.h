// CrashProtocol.h: what the crash filter, the invalid-parameter handler and the protocol on request
// share: texts, the program's path, and writing one dump.
#pragma once

#include <krd/diagnostics/CTraceDateinamen.h>
#include <krd/platform/base.h>
#include <krd/platform/system/MiniDump.h>

namespace krd {

/// The information box shown before the dumps are written.
extern const char kDumpHinweis[];

/// The full path of the program's executable.
CString ProgrammPfad();

/// The caption of the boxes that name none: the program's file name, as the framework's boxes
/// have it.
CString ProgrammTitel();

/// The report's last two lines: where the information file goes, and where the small dump goes
/// or that no dump can be written.
CString ProtokollAusgabeZeilen(CTraceDateinamen& protocol);

/// Writes one dump into the file (created anew); a file that cannot be created or written is
/// reported in a box with its path (and the error code), and the caller goes on.
void SchreibeDump(const CString& path, MINIDUMP_TYPE type, EXCEPTION_POINTERS* exception,
                  DWORD threadId);

/// Shows a box without owner; on the crash thread it counts as a step that waits for a person.
int ZeigeMeldung(const CString& text, const char* caption, UINT type);

} // namespace krd
