// DllMain.h: the library's entry notification.
#pragma once

#include <krd/platform/base/WinTypes.h>

/// The library's entry notification: the port layer runs it with DLL_PROCESS_ATTACH from the
/// library's start-up, with DLL_THREAD_ATTACH / DLL_THREAD_DETACH at the start and end of every
/// thread created afterwards, and with DLL_PROCESS_DETACH when the library is unloaded.
BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
