// CSafeKey.h: a registry key handle that closes itself.
#pragma once

#include <krd/platform/base.h>

/// Holds one open registry key (null when none) and closes it when it ends.
class KRD_API CSafeKey {
public:
    CSafeKey() = default;
    virtual ~CSafeKey();
    CSafeKey(const CSafeKey&) = delete;
    CSafeKey& operator=(const CSafeKey&) = delete;

    /// Opens the subkey of parent, or creates it when it cannot be opened (both with
    /// KEY_READ | KEY_WRITE). A key held before is closed. False when both fail.
    bool OpenOrCreate(HKEY parent, const char* subKey);
    void Close();
    HKEY GetKey() const { return m_hKey; }

    HKEY m_hKey = nullptr;
};
