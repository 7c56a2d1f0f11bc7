// CFileDialog.h: the framework's open and save dialog over the common file dialog, with the
// check boxes of the new-style dialog and the list of several chosen files.
#pragma once

#include <krd/platform/afx/CDialog.h>
#include <krd/platform/ui/FileDialog.h>
#include <krd/platform/ui/MessageBox.h>
#include <krd/platform/ui/Presenter.h>

#include <vector>

/// A place in a list the framework hands out (the chosen files of a file dialog).
struct KrdListPosition;
typedef KrdListPosition* POSITION;

/// The open (bOpenFileDialog) or save dialog. The filter is given as the framework writes it,
/// "Texte (*.txt)|*.txt|Alle Dateien|*.*||". m_ofn may be changed before DoModal (flags, start
/// folder, a larger name buffer); after IDOK the Get... functions tell what was chosen.
class KRD_API CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr,
                         LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         LPCSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr, DWORD dwSize = 0,
                         BOOL bVistaStyle = TRUE);
    ~CFileDialog() override;

    /// IDOK when files were chosen, IDCANCEL when the person cancelled or the dialog failed
    /// (CommDlgExtendedError says why).
    INT_PTR DoModal() override;

    /// The chosen file's full path (with several files: their folder).
    CString GetPathName() const;
    /// Its name with extension, without folder.
    CString GetFileName() const;
    /// Its extension without the dot.
    CString GetFileExt() const;
    /// Its name without folder and extension.
    CString GetFileTitle() const;
    /// The folder of the chosen files.
    CString GetFolderPath() const;
    /// The first of the chosen files; null when none was chosen.
    POSITION GetStartPosition() const;
    /// The full path of the file at pos; pos moves on, null after the last.
    CString GetNextPathName(POSITION& pos) const;
    BOOL GetReadOnlyPref() const;

    /// A check box in the new-style dialog (E_NOTIMPL in an old-style one; E_INVALIDARG for an
    /// id that is taken).
    HRESULT AddCheckButton(DWORD dwIDCtl, const CString& strLabel, BOOL bChecked);
    HRESULT GetCheckButtonState(DWORD dwIDCtl, BOOL& bChecked) const;
    HRESULT SetCheckButtonState(DWORD dwIDCtl, BOOL bChecked);

    OPENFILENAMEA m_ofn{};
    BOOL m_bOpenFileDialog;

protected:
    /// The person ticked or cleared a check box of the dialog.
    virtual void OnCheckButtonToggled(DWORD dwIDCtl, BOOL bChecked);

    BOOL m_bVistaStyle;
    char m_szFileTitle[64]{};
    char m_szFileName[MAX_PATH]{};
    CString m_strFilter;

private:
    krd::FileDialogCheckButton* FindCheckButton(DWORD id);
    std::vector<krd::FileDialogCheckButton> m_checkButtons;
};
