// OutlookDetection.h: whether Outlook of a given bitness is the system's mail client.
#pragma once

#include <krd/platform/base/WinTypes.h>

namespace krd::mail {

/// True when the default mail client (HKEY_CURRENT_USER, else HKEY_LOCAL_MACHINE
/// "Software\Clients\Mail") is exactly "Microsoft Outlook" and the program registered under
/// "App Paths\Outlook.exe" is of the binary type asked for (SCS_32BIT_BINARY or
/// SCS_64BIT_BINARY). No such keys exist on a system without Outlook.
bool IsOutlookMailInstalled(DWORD binaryType);

} // namespace krd::mail
