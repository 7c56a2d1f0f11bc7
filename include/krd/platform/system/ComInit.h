// ComInit.h: a thread's use of the component runtime, counted as programs expect it.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_DISABLE_OLE1DDE 0x4
#define COINIT_SPEED_OVER_MEMORY 0x8
#define RPC_E_CHANGED_MODE ((HRESULT)0x80010106L)

/// Starts the calling thread's use of the component runtime in a single-threaded apartment: S_OK
/// for the first call of the thread, S_FALSE for each further one (each needs its
/// CoUninitialize).
KRD_API HRESULT CoInitialize(LPVOID reserved);
/// As CoInitialize with the apartment model of `coInit`; a thread already started with the
/// other model gets RPC_E_CHANGED_MODE (and needs no CoUninitialize for it). Unknown flags give
/// E_INVALIDARG.
KRD_API HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
/// Ends one successful CoInitialize of the calling thread; without one it does nothing.
KRD_API void CoUninitialize();
