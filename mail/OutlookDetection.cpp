// OutlookDetection.cpp: Outlook as the mail client, from the registry.
#include "OutlookDetection.h"

#include <krd/platform/base/CString.h>
#include <krd/platform/system/Processes.h>
#include <krd/platform/system/Registry.h>

#include <optional>

namespace krd::mail {
namespace {

/// The default value of the key as text, when key and value exist.
std::optional<CString> DefaultValue(HKEY root, LPCSTR subKey) {
    // Reads the unnamed default value of the key. The key is closed before the result is checked,
    // so it is closed on every path after a successful open.
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    char buffer[1024] = "";
    // One byte less than the buffer is offered, so the terminator written below always fits even
    // when the stored text has none.
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    const LSTATUS status =
        RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(key);
    // A value of any other type counts as absent, REG_EXPAND_SZ included.
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    buffer[size] = '\0';
    return CString(buffer);
}

} // namespace

bool IsOutlookMailInstalled(DWORD binaryType) {
    // The user's choice wins; the machine-wide default is read only when the user key or its value
    // is missing or not text.
    std::optional<CString> client = DefaultValue(HKEY_CURRENT_USER, "Software\\Clients\\Mail\\");
    if (!client)
        client = DefaultValue(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail");
    if (!client || *client != "Microsoft Outlook")
        return false;
    const std::optional<CString> program = DefaultValue(
        HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Outlook.exe");
    DWORD type = 0;
    // GetBinaryTypeA fails for a missing file, which also gives false.
    return program && GetBinaryTypeA(*program, &type) && type == binaryType;
}

} // namespace krd::mail
