// CRestoreCWD.cpp: a guard that makes a folder current and restores the former current folder.
#include <krd/settings/CRestoreCWD.h>

#include <krd/platform/system/CurrentDirectory.h>

IMPLEMENT_DYNAMIC(CRestoreCWD, CObject)

CRestoreCWD::CRestoreCWD(const char* folder) : m_pSavedFolder(nullptr) {
    // Saved in UTF-16, so that a folder whose name Windows-1252 cannot spell comes back too.
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed > 0) {
        m_pSavedFolder = new WCHAR[needed];
        const DWORD length = GetCurrentDirectoryW(needed, m_pSavedFolder);
        if (length == 0 || length >= needed) {
            delete[] m_pSavedFolder;
            m_pSavedFolder = nullptr;
        }
    }
    if (folder != nullptr) {
        char full[MAX_PATH];
        if (_fullpath(full, folder, MAX_PATH) != nullptr)
            SetCurrentDirectoryA(full);
    }
}

CRestoreCWD::~CRestoreCWD() {
    Restore();
    delete[] m_pSavedFolder;
}

void CRestoreCWD::Restore() {
    if (m_pSavedFolder != nullptr)
        SetCurrentDirectoryW(m_pSavedFolder);
}
