// RegistryReaders.cpp: reading text values anywhere in the registry, and the browser emulation
// mode of the running program.
#include <krd/settings/RegistryReaders.h>

#include <krd/platform/system/SystemInfo.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The text of a read buffer: up to its first NUL, at most the bytes the call delivered.
CString TextOf(const char* buffer, DWORD size) {
    // When the delivered bytes hold no NUL, all of them are taken. For example, the five bytes
    // "abc\0\0" give "abc".
    const void* end = std::memchr(buffer, '\0', size);
    return CString(buffer, end != nullptr ? static_cast<int>(static_cast<const char*>(end) - buffer)
                                          : static_cast<int>(size));
}

// One read of the value into a buffer of size bytes (+1 for a NUL of our own).
LSTATUS ReadText(HKEY key, const CString& valueName, DWORD& size, DWORD& type, CString& out) {
    // The query is told size bytes, so the extra zero byte after them stays a NUL. On
    // ERROR_MORE_DATA the query leaves the needed size in size for the caller.
    std::vector<char> buffer(size + 1, '\0');
    const LSTATUS status = RegQueryValueExA(key, valueName, nullptr, &type,
                                            reinterpret_cast<BYTE*>(buffer.data()), &size);
    if (status == ERROR_SUCCESS)
        out = TextOf(buffer.data(), size);
    return status;
}

} // namespace

bool GetRegString(HKEY root, const char* subKey, const char* valueName, CString& out) {
    // Starts with room for ten bytes. Whenever SHRegGetValueA reports ERROR_MORE_DATA, the size it
    // reported is doubled and the read tried again; the loop ends only on success or another
    // error.
    DWORD size = 10;
    for (;;) {
        char* buffer = out.GetBuffer(static_cast<int>(size) + 1);
        DWORD type = REG_NONE;
        DWORD delivered = size;
        const LSTATUS status =
            SHRegGetValueA(root, subKey, valueName, SRRF_RT_REG_SZ, &type, buffer, &delivered);
        if (status == ERROR_MORE_DATA) {
            out.ReleaseBuffer(0);
            size = delivered * 2;
            continue;
        }
        if (status == ERROR_SUCCESS && type == REG_SZ && delivered > 0) {
            out.ReleaseBuffer(static_cast<int>(delivered) - 1); // the size counts the NUL
            return true;
        }
        out.ReleaseBuffer(0);
        out.Empty();
        return false;
    }
}

// Returns 1 with the text only for a REG_SZ value. Any failure or other type returns 0 with an
// empty text.
int GetRegistryString(HKEY root, CString subKey, CString valueName, CString& out) {
    out.Empty();
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    DWORD size = 1024;
    DWORD type = REG_NONE;
    LSTATUS status = ReadText(key, valueName, size, type, out);
    // The first read's ERROR_MORE_DATA leaves the needed size in size, so the second read gets a
    // buffer of exactly that size.
    if (status == ERROR_MORE_DATA) // one more read with the size the first one reported
        status = ReadText(key, valueName, size, type, out);
    RegCloseKey(key);
    if (status == ERROR_SUCCESS && type == REG_SZ)
        return 1;
    out.Empty();
    return 0;
}

CString GetRegistryString(HKEY root, CString subKey, CString valueName) {
    CString text;
    GetRegistryString(root, subKey, valueName, text);
    return text;
}

// The machine-wide value wins. The per-user one is read only when that fails, and an empty text
// comes back when both fail.
CString GetRegistryStringHKLMOderHKCU(CString subKey, CString valueName) {
    CString text;
    if (GetRegistryString(HKEY_LOCAL_MACHINE, subKey, valueName, text) == 1)
        return text;
    GetRegistryString(HKEY_CURRENT_USER, subKey, valueName, text);
    return text;
}

bool SetInternetExplorerEmulationModeAufAktuellenIEFuerDiesesProgramm() {
    CString version;
    if (!GetRegString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Internet Explorer\\", "svcVersion",
                      version) ||
        version.IsEmpty())
        return false;
    // Only the number before the first dot counts: "11.0.9600" gives 11. Anything below 8, or not
    // made only of digits, stops the function.
    const int dot = version.Find('.');
    if (dot < 0)
        return false;
    const CString majorText = version.Left(dot);
    char* end = nullptr;
    const long major = std::strtol(majorText, &end, 10);
    if (end != majorText.GetString() + majorText.GetLength() || major < 8)
        return false;

    char modulePath[520] = {};
    const DWORD length = GetModuleFileNameA(nullptr, modulePath, sizeof(modulePath));
    if (length == 0 || length >= sizeof(modulePath))
        return false;
    const CString path(modulePath);
    // The value is named after the executable's file name alone, e.g. "prog.exe" from
    // "c:\bin\prog.exe".
    const CString programName = path.Mid(path.ReverseFind('\\') + 1);

    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_CURRENT_USER,
                        "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\"
                        "FEATURE_BROWSER_EMULATION",
                        0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE | READ_CONTROL, nullptr,
                        &key, &disposition) != ERROR_SUCCESS)
        return false;
    // The mode is the major version times 1000, e.g. 11000 for version 11.
    const DWORD mode = static_cast<DWORD>(major) * 1000;
    const LSTATUS status = RegSetValueExA(key, programName, 0, REG_DWORD,
                                          reinterpret_cast<const BYTE*>(&mode), sizeof(mode));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}
