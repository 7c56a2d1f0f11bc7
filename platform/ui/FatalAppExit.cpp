// FatalAppExit.cpp: ending the program after a fatal error with a last message.
#include <krd/platform/base/CString.h>
#include <krd/platform/system/CurrentDirectory.h>
#include <krd/platform/system/SystemInfo.h>
#include <krd/platform/ui/FatalAppExit.h>
#include <krd/platform/ui/MessageBox.h>

#include <unistd.h>

void FatalAppExitA(UINT, LPCSTR messageText) {
    char program[MAX_PATH + 1] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    char name[_MAX_FNAME] = "", extension[_MAX_EXT] = "";
    _splitpath(program, nullptr, nullptr, name, extension);
    const CString caption = CString(name) + extension;
    MessageBoxA(nullptr, messageText != nullptr ? messageText : "", caption, MB_OK | MB_ICONHAND);
    // Whatever state made the program give up may also break its exit handlers.
    ::_exit(KRD_FATAL_APP_EXIT_CODE);
}
