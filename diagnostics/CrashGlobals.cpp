// CrashGlobals.cpp: the exported globals through which programs adapt the crash handling.
#include <krd/diagnostics/UnhandledExceptionFilter.h>
#include <krd/platform/base/detail/InitOrder.h>

bool bIgnoreMyUnhandledExceptionFilter = false;
bool bShutDownPrg_After_PowerBroadCast = false;
KRD_EXPORTED_OBJECT CString MeldungUnhandledExceptionFilter;
LONG UnhandledExceptionFilterAufgerufen = 0;
MINIDUMPWRITEDUMP pMiniDumpWriteDumpFct = nullptr;
void (*pDoShowInPageErrorDialog)() = nullptr;
