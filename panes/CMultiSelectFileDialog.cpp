// CMultiSelectFileDialog.cpp: the large name buffer of multiple selection, and the dialog that
// starts in a given folder.
#include <krd/panes/CMultiSelectFileDialog.h>

#include <krd/platform/system/CurrentDirectory.h>

#include <cstring>

// Only with OFN_ALLOWMULTISELECT is the base's file buffer, which may be the full-path one,
// replaced by the large multi-select buffer.
CMultiSelectFileDialog::CMultiSelectFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt,
                                               LPCSTR lpszFileName, DWORD dwFlags,
                                               LPCSTR lpszFilter, CWnd* pParentWnd, DWORD dwSize,
                                               BOOL bVistaStyle)
    : CBaseFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd,
                      dwSize, bVistaStyle) {
    if (!(dwFlags & OFN_ALLOWMULTISELECT))
        return;
    // One char more than nMaxFile, zero-filled, so a name truncated by strncpy is still
    // terminated.
    m_pszMultiSelectBuffer = new char[kMultiSelectBufferSize + 1]{};
    m_ofn.lpstrFile = m_pszMultiSelectBuffer;
    m_ofn.nMaxFile = kMultiSelectBufferSize;
    if (lpszFileName != nullptr)
        std::strncpy(m_pszMultiSelectBuffer, lpszFileName, kMultiSelectBufferSize);
}

CMultiSelectFileDialog::~CMultiSelectFileDialog() {
    delete[] m_pszMultiSelectBuffer;
}

// Always Vista style, with size 0. The given start folder is made absolute. If that fails, the
// initial folder is empty and replaces the base's current directory.
CPfadFileDialog::CPfadFileDialog(const CString& strStartOrdner, BOOL bOpenFileDialog,
                                 LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                                 LPCSTR lpszFilter, CWnd* pParentWnd)
    : CMultiSelectFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter,
                             pParentWnd, 0, TRUE) {
    if (_fullpath(m_szStartPfad, strStartOrdner.GetString(), sizeof m_szStartPfad) == nullptr)
        m_szStartPfad[0] = '\0';
    m_ofn.lpstrInitialDir = m_szStartPfad;
}
