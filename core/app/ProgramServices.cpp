// ProgramServices.cpp: the small process-wide services of the application base: the program's
// bitness, the user name and the warning after a resume on a network drive.
#include <krd/core/app/CZUVAzuzBaseWinApp.h>
#include <krd/diagnostics/UnhandledExceptionFilter.h>
#include <krd/platform/system/CurrentDirectory.h>
#include <krd/platform/system/Drives.h>
#include <krd/platform/system/SystemInfo.h>
#include <krd/platform/ui/MessageBox.h>

namespace {

constexpr DWORD kUserNameBuffer = 257;

/// A path counts as on a network drive when it is no drive path ("\\server\share" among them)
/// or its drive is a remote one.
bool IsOnNetworkDrive(const CString& path) {
    if (path.GetLength() < 3 || path[1] != ':')
        return true;
    const CString root = path.Left(2) + "\\";
    return GetDriveTypeA(root) == DRIVE_REMOTE;
}

bool ProgramRunsFromNetworkDrive() {
    char path[MAX_PATH + 1] = "";
    if (GetModuleFileNameA(nullptr, path, sizeof path) != 0 && IsOnNetworkDrive(path))
        return true;
    if (GetCurrentDirectoryA(sizeof path, path) != 0 && IsOnNetworkDrive(path))
        return true;
    return false;
}

} // namespace

CString GetPrgBitness() {
    CString bitness;
    bitness.Format("%d bit", static_cast<int>(sizeof(void*) * 8));
    return bitness;
}

CString AppendPrgBitnessToName(const CString& name) {
    const CString bitness = GetPrgBitness();
    if (bitness.IsEmpty())
        return name;
    CString named;
    named.Format("%s (%s)", static_cast<const char*>(name), static_cast<const char*>(bitness));
    return named;
}

void InitUserName(char*& name, DWORD& length) {
    static char buffer[kUserNameBuffer];
    static DWORD stored = 0;
    static bool read = false;
    if (!read) {
        read = true;
        DWORD size = kUserNameBuffer;
        stored = GetUserNameA(buffer, &size) ? size - 1 : 0;
    }
    name = buffer;
    length = stored;
}

CString GetUserNameA() {
    char* name = nullptr;
    DWORD length = 0;
    InitUserName(name, length);
    return length == 0 ? CString() : CString(name);
}

LRESULT OnHandlePowerBroadCast(UINT powerEvent) {
    if (bShutDownPrg_After_PowerBroadCast || powerEvent != PBT_APMRESUMEAUTOMATIC)
        return TRUE;
    bShutDownPrg_After_PowerBroadCast = true;
    if (!ProgramRunsFromNetworkDrive()) {
        bShutDownPrg_After_PowerBroadCast = false;
        return TRUE;
    }
    AfxMessageBox("Dieses Programm arbeitet auf einem Netzlaufwerk.\n"
                  "Solange dieses Programm l\xE4uft, d\xFCrfen Sie den PC nicht\n"
                  "in den Standby/Ruhezustand versetzen, da es sonst\n"
                  "zu Datenverlusten und/oder Programmfehlern kommen wird.\n\n"
                  "Sie sollten dieses Programm jetzt beenden.",
                  MB_ICONERROR);
    return TRUE;
}
