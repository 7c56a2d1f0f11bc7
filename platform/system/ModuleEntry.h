// ModuleEntry.h: the library's entry notification (DllMain) and the module it belongs to.
#pragma once

#include <krd/platform/base/WinTypes.h>

/// The library's entry function, defined by the library proper. The port layer calls it with
/// DLL_PROCESS_ATTACH once all global objects of the library exist, with DLL_PROCESS_DETACH
/// before they are destroyed, and with DLL_THREAD_ATTACH / DLL_THREAD_DETACH at the start and
/// end of every thread created after the attach.
BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace krd {

/// The library's own module handle.
HINSTANCE LibraryModule();

/// True from the end of the process attach to the start of the process detach.
bool LibraryAttached();

} // namespace krd
