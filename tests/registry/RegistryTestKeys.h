// RegistryTestKeys.h: small helpers of the registry tests: a key that closes itself, values as
// byte strings.
#pragma once

#include <krd/krd.h>

#include <string>

namespace krd::test {

/// A key created (or opened) below a root, closed when the test ends.
class Key {
public:
    explicit Key(const char* path, HKEY root = HKEY_CURRENT_USER, REGSAM access = KEY_ALL_ACCESS) {
        m_status =
            RegCreateKeyExA(root, path, 0, nullptr, 0, access, nullptr, &m_key, &m_disposition);
    }
    ~Key() {
        if (m_status == ERROR_SUCCESS)
            RegCloseKey(m_key);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    operator HKEY() const { return m_key; }
    LSTATUS Status() const { return m_status; }
    DWORD Disposition() const { return m_disposition; }

private:
    HKEY m_key = nullptr;
    LSTATUS m_status = ERROR_INVALID_FUNCTION;
    DWORD m_disposition = 0;
};

/// Stores the bytes as the value.
inline LSTATUS SetBytes(HKEY key, const char* name, DWORD type, const std::string& bytes) {
    return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(bytes.size()));
}

/// The status of opening the path (the handle is closed again).
inline LSTATUS OpenStatus(HKEY root, const char* path, REGSAM access = KEY_READ) {
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExA(root, path, 0, access, &key);
    if (status == ERROR_SUCCESS)
        RegCloseKey(key);
    return status;
}

} // namespace krd::test
