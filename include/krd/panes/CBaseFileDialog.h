// CBaseFileDialog.h: the library's open and save dialog: it never changes the current folder,
// starts in the current folder or in the folder of the given file, warns about chosen names the
// 8-bit file functions cannot reach, and can offer an "Archivierung" check box.
#pragma once

#include <krd/platform/afx/CFileDialog.h>
#include <krd/platform/base/CObject.h>

/// What a program does when the person ticks "Archivierung" in a save dialog: the dialog shows
/// the box with this object's tick and stores the person's choice in it.
class KRD_API CBaseFileDialogArchivierungInterface : public CObject {
public:
    CBaseFileDialogArchivierungInterface() = default;
    /// The archiving itself; called by DoArchivierungNowBeiBedarf after the program saved.
    virtual void DoArchivierung() = 0;
    /// Whether the box is shown at all.
    virtual bool ShowOption();

    /// The box's tick: its start value and, after the dialog, the person's choice.
    int m_nChecked = 0;
};

class KRD_API CBaseFileDialog : public CFileDialog {
public:
    /// The framework's dialog with OFN_NOCHANGEDIR added, starting in the current folder. A
    /// file name with a folder part ("/" counts as "\") is proposed as its full path, in a
    /// buffer large enough for long answers.
    explicit CBaseFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr,
                             LPCSTR lpszFileName = nullptr,
                             DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                             LPCSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr,
                             DWORD dwSize = 0, BOOL bVistaStyle = TRUE);
    ~CBaseFileDialog() override;
    CBaseFileDialog(const CBaseFileDialog&) = delete;
    CBaseFileDialog& operator=(const CBaseFileDialog&) = delete;

    /// Takes the object over. The first object that wants its box, given to a new-style
    /// dialog, is kept and its box "Archivierung" (id 1000) added; any other is deleted at once.
    void SetArchivierung(CBaseFileDialogArchivierungInterface* pArchivierung);
    /// After OK of an open dialog, every chosen file that its 8-bit name does not reach is
    /// named in an information box; the dialog still answers OK. A ticked "Archivierung" is
    /// noted for DoArchivierungNowBeiBedarf.
    INT_PTR DoModal() override;
    /// Runs the archiving when the person asked for it in the last DoModal.
    void DoArchivierungNowBeiBedarf();

    /// The box's id.
    static constexpr DWORD kArchivierungCheckButton = 1000;

protected:
    void OnCheckButtonToggled(DWORD dwIDCtl, BOOL bChecked) override;

    /// Where the dialog starts: the current folder at construction.
    char m_szStartOrdner[MAX_PATH]{};
    /// The proposed name's full path, when it had a folder part.
    char* m_pszFullPath = nullptr;
    CBaseFileDialogArchivierungInterface* m_pArchivierung = nullptr;
    bool m_bArchivierungJetzt = false;

private:
    void WarnAboutUnreachableNames() const;
};
