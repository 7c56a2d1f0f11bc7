// CFileDialog.cpp: the framework's open and save dialog: the block it fills from its arguments,
// the check boxes of the new-style dialog, and what was chosen.
#include <krd/platform/afx/CFileDialog.h>

#include <krd/platform/afx/CWinApp.h>
#include <krd/platform/system/detail/DriveMap.h>
#include <krd/platform/ui/MessageBox.h>
#include <krd/platform/ui/detail/FileDialogRun.h>

#include <algorithm>
#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

/// The framework's filter "A|*.a|B|*.b||" as the dialog's list of NUL-ended texts, ended by
/// an empty one whatever the program's text ends with.
CString FilterList(LPCSTR filter) {
    // Only the text up to the first NUL is read. Example: "A|*.a" becomes "A\0*.a\0\0". "A|*.a||"
    // already ends in two NULs after the replacement and gains nothing.
    std::string list(filter);
    std::replace(list.begin(), list.end(), '|', '\0');
    while (list.size() < 2 || list[list.size() - 1] != '\0' || list[list.size() - 2] != '\0')
        list.push_back('\0');
    return CString(list.data(), int(list.size()));
}

CString NameOf(const CString& path) {
    // Both separators count. With neither, ReverseFind gives -1 and the whole path is the name.
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return path.Mid(slash + 1);
}

/// Several files came back: the folder, then each name (see GetOpenFileNameA).
bool HoldsSeveralFiles(const OPENFILENAMEA& block) {
    // In a multiple selection the folder and the names are split by NULs, so the character just
    // before the first name is NUL. A single path has a separator there instead.
    return (block.Flags & OFN_ALLOWMULTISELECT) && block.nFileOffset > 0 &&
           block.lpstrFile[block.nFileOffset - 1] == '\0';
}

} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName,
                         DWORD dwFlags, LPCSTR lpszFilter, CWnd* pParentWnd, DWORD dwSize,
                         BOOL bVistaStyle)
    : m_bOpenFileDialog(bOpenFileDialog), m_bVistaStyle(bVistaStyle) {
    m_pParentWnd = pParentWnd;
    // A size of 0 means the full block. OFN_EXPLORER is always added to the caller's flags.
    m_ofn.lStructSize = dwSize != 0 ? dwSize : DWORD(sizeof(m_ofn));
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    m_ofn.lpstrDefExt = lpszDefExt;
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    if (lpszFileName != nullptr) {
        // A longer starting name is cut to fit the buffer and always NUL-ended.
        std::strncpy(m_szFileName, lpszFileName, sizeof m_szFileName - 1);
        m_szFileName[sizeof m_szFileName - 1] = '\0';
    }
    if (lpszFilter != nullptr) {
        // The filter list is kept as a member, so lpstrFilter points into text that lives as long
        // as the dialog object.
        m_strFilter = FilterList(lpszFilter);
        m_ofn.lpstrFilter = m_strFilter.GetString();
    }
}

CFileDialog::~CFileDialog() = default;

// Runs the dialog through RunFileDialogA instead of CDialog::DoModal. It returns only IDOK or
// IDCANCEL, never -1.
INT_PTR CFileDialog::DoModal() {
    // An owner set by the caller is kept. Otherwise it is the parent, else the main window.
    if (m_ofn.hwndOwner == nullptr) {
        CWnd* owner = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
        m_ofn.hwndOwner = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    }
    // The dialog works on a copy, so each button's old and new states can be compared afterwards.
    std::vector<krd::FileDialogCheckButton> ticks = m_checkButtons;
    const BOOL chosen = krd::RunFileDialogA(m_ofn, m_bOpenFileDialog != FALSE, ticks);
    for (const krd::FileDialogCheckButton& tick : ticks) {
        krd::FileDialogCheckButton* button = FindCheckButton(tick.id);
        // OnCheckButtonToggled is called only for buttons whose state the user changed.
        if (button == nullptr || button->checked == tick.checked)
            continue;
        button->checked = tick.checked;
        OnCheckButtonToggled(tick.id, tick.checked ? TRUE : FALSE);
    }
    return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const {
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const {
    // A multiple selection has no single file name, so the result is empty.
    return HoldsSeveralFiles(m_ofn) ? CString() : NameOf(GetPathName());
}

// Only the part after the last dot counts: "a.tar.gz" gives "gz", and a name without a dot gives
// an empty text.
CString CFileDialog::GetFileExt() const {
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

// "a.tar.gz" gives "a.tar". A name without a dot is returned whole.
CString CFileDialog::GetFileTitle() const {
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const {
    const CString path = GetPathName();
    // In a multiple selection the buffer's first text is the folder itself.
    if (HoldsSeveralFiles(m_ofn))
        return path;
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    // "C:\file": the folder is the drive's root with its separator.
    return slash < 0 ? CString() : path.Left(slash == 2 ? 3 : slash);
}

// The position is the address of the buffer. An empty buffer gives no position.
POSITION CFileDialog::GetStartPosition() const {
    if (m_ofn.lpstrFile == nullptr || m_ofn.lpstrFile[0] == '\0')
        return nullptr;
    return reinterpret_cast<POSITION>(m_ofn.lpstrFile);
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
    const char* at = reinterpret_cast<const char*>(pos);
    if (at == nullptr)
        return CString();
    // A single selection returns the whole path once and ends the walk.
    if (!HoldsSeveralFiles(m_ofn)) {
        pos = nullptr;
        return GetPathName();
    }
    // The walk steps over the buffer's texts. Example: "C:\dir\0a.txt\0b.txt\0\0" gives
    // "C:\dir\a.txt" and then "C:\dir\b.txt". After "b.txt" the next character is NUL, so pos
    // becomes null.
    if (at == m_ofn.lpstrFile)
        at += std::strlen(at) + 1; // past the folder to the first name
    CString path = GetPathName();
    if (path.Right(1) != "\\")
        path += '\\';
    path += at;
    at += std::strlen(at) + 1;
    pos = *at != '\0' ? reinterpret_cast<POSITION>(const_cast<char*>(at)) : nullptr;
    return path;
}

// Reads the flag as the dialog left it after DoModal.
BOOL CFileDialog::GetReadOnlyPref() const {
    return (m_ofn.Flags & OFN_READONLY) ? TRUE : FALSE;
}

HRESULT CFileDialog::AddCheckButton(DWORD dwIDCtl, const CString& strLabel, BOOL bChecked) {
    // Check buttons exist only on the new-style dialog. A repeated ID is refused, and the label is
    // converted from ANSI to UTF-8.
    if (!m_bVistaStyle)
        return E_NOTIMPL;
    if (FindCheckButton(dwIDCtl) != nullptr)
        return E_INVALIDARG;
    krd::FileDialogCheckButton button;
    button.id = dwIDCtl;
    button.label = krd::Utf8FromAnsi(strLabel.View());
    button.checked = bChecked != FALSE;
    m_checkButtons.push_back(std::move(button));
    return S_OK;
}

// Searches directly because FindCheckButton is not const.
HRESULT CFileDialog::GetCheckButtonState(DWORD dwIDCtl, BOOL& bChecked) const {
    const auto found = std::find_if(m_checkButtons.begin(), m_checkButtons.end(),
                                    [&](const auto& button) { return button.id == dwIDCtl; });
    if (found == m_checkButtons.end())
        return E_INVALIDARG;
    bChecked = found->checked ? TRUE : FALSE;
    return S_OK;
}

// Sets the state shown when the dialog opens. A change made here never calls OnCheckButtonToggled.
HRESULT CFileDialog::SetCheckButtonState(DWORD dwIDCtl, BOOL bChecked) {
    krd::FileDialogCheckButton* button = FindCheckButton(dwIDCtl);
    if (button == nullptr)
        return E_INVALIDARG;
    button->checked = bChecked != FALSE;
    return S_OK;
}

// Does nothing by default; DoModal calls it once for each button the user toggled.
void CFileDialog::OnCheckButtonToggled(DWORD, BOOL) {}

// Returns the first button with the ID. AddCheckButton refuses duplicates, so there is at most
// one.
krd::FileDialogCheckButton* CFileDialog::FindCheckButton(DWORD id) {
    for (krd::FileDialogCheckButton& button : m_checkButtons) {
        if (button.id == id)
            return &button;
    }
    return nullptr;
}
