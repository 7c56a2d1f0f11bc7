// LibraryEntry.h: the library's entry notification (DllMain) as the port layer runs it: process
// attach and detach from the library's start-up, thread attach and detach for every thread.
#pragma once

#include <krd/platform/base/WinTypes.h>

namespace krd {

/// The shape of a module's entry notification (DllMain).
using ModuleEntryFunction = BOOL (*)(HINSTANCE instance, DWORD reason, LPVOID reserved);

/// Runs the entry's DLL_PROCESS_ATTACH and from then on sends it DLL_THREAD_ATTACH and
/// DLL_THREAD_DETACH at the start and end of every thread created afterwards. Called once, by
/// the library's start-up, when the library is loaded.
void AttachLibrary(ModuleEntryFunction entry);

/// Stops the thread notifications, runs the entry's DLL_PROCESS_DETACH and closes the
/// process's connection to the registry store. Called once, when the library is unloaded.
void DetachLibrary();

/// The library's own module handle.
HINSTANCE LibraryModule();

/// True from the end of the process attach to the start of the process detach.
bool LibraryAttached();

/// Sends the thread notification (DLL_THREAD_ATTACH or DLL_THREAD_DETACH) to the attached
/// library's entry; nothing before the attach or after the detach.
void NotifyLibraryThread(DWORD reason);

} // namespace krd
