// CSafeKey.cpp: a registry key handle that closes itself.
#include <krd/settings/CSafeKey.h>

#include <krd/platform/system/Registry.h>

// Close is called again here, so a handle still open when the object ends is released.
CSafeKey::~CSafeKey() {
    Close();
}

// Clearing the handle even when nothing was open lets Close run repeatedly without closing a
// handle twice.
void CSafeKey::Close() {
    if (m_hKey != nullptr)
        RegCloseKey(m_hKey);
    m_hKey = nullptr;
}

bool CSafeKey::OpenOrCreate(HKEY parent, const char* subKey) {
    Close();
    if (parent == nullptr || subKey == nullptr)
        return false;
    HKEY key = nullptr;
    // An existing key is opened first; only when that fails is it created.
    if (RegOpenKeyExA(parent, subKey, 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS) {
        key = nullptr;
        if (RegCreateKeyExA(parent, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return false;
    }
    m_hKey = key;
    return true;
}
