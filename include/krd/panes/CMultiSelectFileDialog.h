// CMultiSelectFileDialog.h: the library's file dialog with room for many chosen names, and the
// one that starts in a given folder.
#pragma once

#include <krd/panes/CBaseFileDialog.h>

/// With OFN_ALLOWMULTISELECT the dialog gets a name buffer of 65,000 characters, so that a
/// long list of chosen files fits.
class KRD_API CMultiSelectFileDialog : public CBaseFileDialog {
public:
    explicit CMultiSelectFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr,
                                    LPCSTR lpszFileName = nullptr,
                                    DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                    LPCSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr,
                                    DWORD dwSize = 0, BOOL bVistaStyle = TRUE);
    ~CMultiSelectFileDialog() override;

    static constexpr DWORD kMultiSelectBufferSize = 65000;

protected:
    char* m_pszMultiSelectBuffer = nullptr;
};

/// A new-style dialog that starts in the given folder (made a full path).
class KRD_API CPfadFileDialog : public CMultiSelectFileDialog {
public:
    CPfadFileDialog(const CString& strStartOrdner, BOOL bOpenFileDialog,
                    LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                    DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    LPCSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr);

protected:
    char m_szStartPfad[2 * MAX_PATH]{};
};
