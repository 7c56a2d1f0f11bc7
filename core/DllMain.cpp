// DllMain.cpp: the library's entry notification with its fixed steps per reason.
#include "platform/system/ModuleEntry.h"

BOOL DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
