// DllMain.cpp: the library's entry notification with its fixed steps per reason.
#include <krd/coordination/InstanceRegistry.h>
#include <krd/coordination/ProgrammAenderungUeberwachung.h>
#include <krd/core/LibraryStartup.h>
#include <krd/diagnostics/ProgrammStartTrace.h>
#include <krd/diagnostics/UnhandledExceptionFilter.h>
#include <krd/platform/system/Modules.h>
#include <krd/resources/CResourceManager.h>
#include <krd/resources/Sprachen.h>

#include "DllMain.h"

// Runs under the dynamic linker's lock: nothing here may wait for another thread. Thread
// notifications run the steps 1 to 4 and 6 only.
BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    hInstanceKRDDLL = instance;
    if (DoTraceProgrammStart(reason))
        TRACECurrentTime("krd dll DllMain Start");
    AddInstanceBezeichnung(instance, reason, "krd dll");
    InitUnhandledExceptionFilter();
    if (reason == DLL_PROCESS_ATTACH) {
        StarteProgrammAenderungUeberwachungWnd();
        SetNumericLocale("");
        InitSprachen(instance);
    }
    ResourceManagerKRD.DllMain(instance, reason, reserved);
    if (DoTraceProgrammStart(reason))
        TRACECurrentTime("krd dll DllMain Ende");
    return TRUE;
}
