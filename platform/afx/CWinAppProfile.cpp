// CWinAppProfile.cpp: the application's settings: below its registry key in the registry store
// once SetRegistryKey was called, else in its INI file.
#include <krd/platform/afx/CWinApp.h>

#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/system/PrivateProfile.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The text is never null here: Replace checks before calling.
char* CopyText(LPCSTR text) {
    const std::size_t length = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(length));
    if (copy != nullptr)
        std::memcpy(copy, text, length);
    return copy;
}

// The old text is freed before the copy is made, and a null text leaves the field null.
void Replace(LPCSTR& field, LPCSTR text) {
    std::free(const_cast<char*>(field));
    field = text != nullptr ? CopyText(text) : nullptr;
}

/// Closes a registry key at the end of a scope.
struct KeyCloser {
    void operator()(HKEY key) const {
        if (key != nullptr)
            RegCloseKey(key);
    }
};
using ScopedKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

// Example: byte 0x3C becomes "MD", with the low nibble first ('A'+12) and then the high one
// ('A'+3).
CString HexText(const BYTE* data, UINT bytes) {
    CString text;
    for (UINT i = 0; i < bytes; ++i) {
        // Two letters a byte, "A" for 0: the INI form of binary values.
        text += static_cast<char>('A' + (data[i] & 0x0F));
        text += static_cast<char>('A' + ((data[i] >> 4) & 0x0F));
    }
    return text;
}

} // namespace

// A registry key switches every profile call to the registry, and the app name becomes the profile
// name, which is the key under the company key.
void CWinApp::SetRegistryKey(LPCSTR registryKey) {
    Replace(m_pszRegistryKey, registryKey);
    Replace(m_pszProfileName, m_pszAppName);
}

void CWinApp::SetRegistryKey(UINT registryKeyId) {
    char key[256] = "";
    AfxLoadString(registryKeyId, key, sizeof key);
    SetRegistryKey(key);
}

// The key opened is HKEY_CURRENT_USER\software\<registry key>\<profile name>, created if missing.
// The intermediate keys are closed here, the caller closes the result, and null means any step
// failed.
HKEY CWinApp::GetAppRegistryKey() {
    if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr)
        return nullptr;
    HKEY software = nullptr;
    HKEY company = nullptr;
    HKEY app = nullptr;
    DWORD disposition = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "software", 0, KEY_WRITE | KEY_READ, &software) ==
            ERROR_SUCCESS &&
        RegCreateKeyExA(software, m_pszRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE | KEY_READ, nullptr, &company, &disposition) == ERROR_SUCCESS)
        RegCreateKeyExA(company, m_pszProfileName, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE | KEY_READ, nullptr, &app, &disposition);
    if (software != nullptr)
        RegCloseKey(software);
    if (company != nullptr)
        RegCloseKey(company);
    return app;
}

// The section key is created under the application key, which ScopedKey closes on return; the
// caller closes the key it gets.
HKEY CWinApp::GetSectionKey(LPCSTR section) {
    ScopedKey app(GetAppRegistryKey());
    if (!app || section == nullptr)
        return nullptr;
    HKEY key = nullptr;
    DWORD disposition = 0;
    RegCreateKeyExA(app.get(), section, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                    nullptr, &key, &disposition);
    return key;
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) {
    if (m_pszRegistryKey == nullptr)
        return GetPrivateProfileIntA(section, entry, defaultValue, m_pszProfileName);
    ScopedKey key(GetSectionKey(section));
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof value;
    // Only a 4-byte REG_DWORD counts; a missing key, a missing value or any other type gives the
    // default.
    if (!key ||
        RegQueryValueExA(key.get(), entry, nullptr, &type, reinterpret_cast<LPBYTE>(&value),
                         &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return static_cast<UINT>(defaultValue);
    return value;
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
    if (m_pszRegistryKey == nullptr) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", value);
        return WritePrivateProfileStringA(section, entry, text, m_pszProfileName);
    }
    ScopedKey key(GetSectionKey(section));
    // A negative value is stored as its DWORD bit pattern, and the int casts of callers such as
    // GetSectionInt give it back.
    const auto stored = static_cast<DWORD>(value);
    return key &&
           RegSetValueExA(key.get(), entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored),
                          sizeof stored) == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) {
    const char* fallback = defaultValue != nullptr ? defaultValue : "";
    if (m_pszRegistryKey == nullptr) {
        std::vector<char> buffer(4096);
        for (;;) {
            const DWORD length =
                GetPrivateProfileStringA(section, entry, fallback, buffer.data(),
                                         static_cast<DWORD>(buffer.size()), m_pszProfileName);
            // A length of size-1 or more means the text may have been cut, so the buffer doubles
            // (4096, 8192, ...) and the read is repeated.
            if (length < buffer.size() - 1)
                return CString(buffer.data(), static_cast<int>(length));
            buffer.resize(buffer.size() * 2);
        }
    }
    ScopedKey key(GetSectionKey(section));
    DWORD type = 0;
    DWORD size = 0;
    // The first query has no buffer and only learns the type and the byte size.
    if (!key ||
        RegQueryValueExA(key.get(), entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return fallback;
    CString value;
    char* buffer = value.GetBuffer(static_cast<int>(size));
    const LONG read =
        RegQueryValueExA(key.get(), entry, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
    // The text is ended at the length read, whether or not the stored value carries its own
    // terminator.
    buffer[read == ERROR_SUCCESS ? size : 0] = '\0';
    value.ReleaseBuffer();
    return read == ERROR_SUCCESS ? value : CString(fallback);
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
    if (m_pszRegistryKey == nullptr)
        return WritePrivateProfileStringA(section, entry, value, m_pszProfileName);
    // A null entry deletes the whole section key, matching the INI call, where a null entry
    // removes the section.
    if (entry == nullptr) {
        ScopedKey app(GetAppRegistryKey());
        return app && RegDeleteKeyA(app.get(), section) == ERROR_SUCCESS;
    }
    ScopedKey key(GetSectionKey(section));
    if (!key)
        return FALSE;
    // A null value deletes just that entry.
    if (value == nullptr)
        return RegDeleteValueA(key.get(), entry) == ERROR_SUCCESS;
    return RegSetValueExA(key.get(), entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                          static_cast<DWORD>(std::strlen(value) + 1)) == ERROR_SUCCESS;
}

BOOL CWinApp::GetProfileBinary(LPCSTR section, LPCSTR entry, LPBYTE* data, UINT* bytes) {
    *data = nullptr;
    *bytes = 0;
    // The outputs are cleared first, so every failure leaves null and 0; on success the caller
    // frees data with delete[].
    if (m_pszRegistryKey == nullptr) {
        const CString text = GetProfileString(section, entry);
        if (text.IsEmpty() || text.GetLength() % 2 != 0)
            return FALSE;
        *bytes = static_cast<UINT>(text.GetLength() / 2);
        *data = new BYTE[*bytes];
        for (UINT i = 0; i < *bytes; ++i)
            (*data)[i] = static_cast<BYTE>(((text[2 * i + 1] - 'A') << 4) | (text[2 * i] - 'A'));
        return TRUE;
    }
    ScopedKey key(GetSectionKey(section));
    DWORD type = 0;
    DWORD size = 0;
    if (!key ||
        RegQueryValueExA(key.get(), entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_BINARY)
        return FALSE;
    *data = new BYTE[size > 0 ? size : 1];
    if (RegQueryValueExA(key.get(), entry, nullptr, &type, *data, &size) != ERROR_SUCCESS) {
        delete[] * data;
        *data = nullptr;
        return FALSE;
    }
    *bytes = size;
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCSTR section, LPCSTR entry, LPBYTE data, UINT bytes) {
    // In the INI store binary data is written as HexText's letter pairs.
    if (m_pszRegistryKey == nullptr)
        return WriteProfileString(section, entry, HexText(data, bytes));
    ScopedKey key(GetSectionKey(section));
    return key && RegSetValueExA(key.get(), entry, 0, REG_BINARY, data, bytes) == ERROR_SUCCESS;
}
