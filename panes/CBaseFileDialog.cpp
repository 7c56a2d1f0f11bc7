// CBaseFileDialog.cpp: the library's open and save dialog: start folder, full proposed name,
// the check of the chosen names after an open, and the "Archivierung" box.
#include <krd/panes/CBaseFileDialog.h>

#include <krd/platform/afx/CWinApp.h>
#include <krd/platform/system/CurrentDirectory.h>
#include <krd/platform/system/FileSystem.h>
#include <krd/platform/ui/MessageBox.h>
#include <krd/settings/ProgrammEinstellung.h>

#include <algorithm>
#include <cstring>

namespace {

// This is the lower bound of the full-path buffer. Its real size is the larger of this and twice
// the name length, plus one.
constexpr size_t kSmallestFullPathBuffer = 2080;

/// The per-user setting that the first open dialog of a process reads and keeps. Its value
/// changes nothing: the names are checked in every case.
void NoteFileNameCheckSetting() {
    static const int checked =
        CLokaleProgrammEinstellung::GetItem().Get("Allg", "PruefeDateinamenBeimOeffnen", 1, true);
    (void)checked;
}

// Builds the message shown for a chosen path whose attributes cannot be read. The path is placed
// on its own line.
CString UnreachableNameText(const CString& path) {
    return "Die gew\xE4hlte Datei\n" + path +
           "\nenth\xE4lt im Dateinamen UNICODE - Zeichen die nicht mit ANSI - Zeichen kompatibel "
           "sind.\n\nDiese Datei ist erst nach Umbenennung verwendbar.\nTipp: verwenden Sie "
           "keinerlei Sonderzeichen, nicht einmal Umlaute (z.B. \xE4, \xF6, ...).";
}

} // namespace

bool CBaseFileDialogArchivierungInterface::ShowOption() {
    return true;
}

// OFN_NOCHANGEDIR is always added. The start folder is the current directory, or empty if that
// cannot be read. A proposed name that contains a separator, after '/' becomes '\', is expanded
// into a buffer of the dialog's own.
CBaseFileDialog::CBaseFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName,
                                 DWORD dwFlags, LPCSTR lpszFilter, CWnd* pParentWnd, DWORD dwSize,
                                 BOOL bVistaStyle)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags | OFN_NOCHANGEDIR, lpszFilter,
                  pParentWnd, dwSize, bVistaStyle) {
    if (_getcwd(m_szStartOrdner, sizeof m_szStartOrdner) == nullptr)
        m_szStartOrdner[0] = '\0';
    m_ofn.lpstrInitialDir = m_szStartOrdner;
    if (lpszFileName == nullptr)
        return;
    CString name(lpszFileName);
    name.Replace('/', '\\');
    if (name.Find('\\') < 0)
        return;
    // Example: a 30-character name gives max(2080, 60) + 1 = 2081. The zeroed buffer is 2082
    // chars, so even a full-length strncpy keeps a terminator at the end.
    const size_t size = std::max(kSmallestFullPathBuffer, 2 * size_t(name.GetLength())) + 1;
    m_pszFullPath = new char[size + 1]{};
    // If the name cannot be made absolute, it is proposed as it stands, with backslashes.
    if (_fullpath(m_pszFullPath, name.GetString(), size) == nullptr)
        std::strncpy(m_pszFullPath, name.GetString(), size);
    m_ofn.lpstrFile = m_pszFullPath;
    // This matches the allocation of size + 1 characters.
    m_ofn.nMaxFile = DWORD(size + 1);
}

CBaseFileDialog::~CBaseFileDialog() {
    delete[] m_pszFullPath;
    delete m_pArchivierung;
}

// Takes ownership in every case. A second object, a null one, one whose ShowOption is false, or
// any object on a non-Vista dialog is deleted at once. So the dialog gets at most one
// "Archivierung" box.
void CBaseFileDialog::SetArchivierung(CBaseFileDialogArchivierungInterface* pArchivierung) {
    if (m_pArchivierung != nullptr || pArchivierung == nullptr || !pArchivierung->ShowOption() ||
        !m_bVistaStyle) {
        delete pArchivierung;
        return;
    }
    m_pArchivierung = pArchivierung;
    AddCheckButton(kArchivierungCheckButton, "Archivierung", m_pArchivierung->m_nChecked);
}

// Keeps m_nChecked in step with the box, so DoModal sees the state as it was when the dialog
// closed.
void CBaseFileDialog::OnCheckButtonToggled(DWORD dwIDCtl, BOOL bChecked) {
    if (dwIDCtl == kArchivierungCheckButton && m_pArchivierung != nullptr)
        m_pArchivierung->m_nChecked = bChecked;
}

// Only an IDOK result goes on. Open dialogs check the chosen names. A checked box only marks the
// archiving, which runs when DoArchivierungNowBeiBedarf is called later.
INT_PTR CBaseFileDialog::DoModal() {
    const INT_PTR result = CFileDialog::DoModal();
    if (result != IDOK)
        return result;
    if (m_bOpenFileDialog) {
        NoteFileNameCheckSetting();
        WarnAboutUnreachableNames();
    }
    if (m_pArchivierung != nullptr && m_pArchivierung->m_nChecked)
        m_bArchivierungJetzt = true;
    return IDOK;
}

// Each chosen path whose attributes cannot be read gets its own message box. The dialog's result
// stays IDOK.
void CBaseFileDialog::WarnAboutUnreachableNames() const {
    for (POSITION position = GetStartPosition(); position != nullptr;) {
        const CString path = GetNextPathName(position);
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExA(path.GetString(), GetFileExInfoStandard, &data))
            AfxMessageBox(UnreachableNameText(path).GetString(), MB_ICONINFORMATION);
    }
}

// Does nothing unless a box was set and DoModal returned IDOK with it checked.
void CBaseFileDialog::DoArchivierungNowBeiBedarf() {
    if (m_pArchivierung != nullptr && m_bArchivierungJetzt)
        m_pArchivierung->DoArchivierung();
}
