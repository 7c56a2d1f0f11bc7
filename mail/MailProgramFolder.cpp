// MailProgramFolder.cpp: the folder of the running program, where its mail programs are.
#include "MailProgramFolder.h"

#include <krd/platform/system/CurrentDirectory.h>
#include <krd/platform/system/SystemInfo.h>

namespace krd::mail {

CString MailProgramFolder() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    char drive[_MAX_DRIVE] = "";
    char folder[_MAX_DIR] = "";
    _splitpath(path, drive, folder, nullptr, nullptr);
    return CString(drive) + folder;
}

} // namespace krd::mail
