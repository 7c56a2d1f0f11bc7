// CNewSendMail.h: the dialog that sends a mail through an outside mail program, and the free
// functions that offer and start mail sending.
#pragma once

#include <krd/mail/CSendMailItem.h>
#include <krd/platform/afx/CCmdTarget.h>
#include <krd/platform/afx/CDialog.h>
#include <krd/platform/system/Processes.h>

/// The exit codes of the mail programs (SendMail32, SendMail64).
enum SendMailResult : DWORD {
    SendMailResult_OK = 0x12563412u,
    SendMailResult_UserAbbort = 0x37356931u,
    SendMailResult_Fehler_MAPI = 0x34682341u,
    SendMailResult_Fehler_Sonstiges = 0x03495786u,
};

/// "EMail senden": writes the mail request file, starts the mail programs one after the
/// other (32-bit and 64-bit build, the order remembered in "SendMail\TryFirst32") until one
/// reports a result, and ends with IDOK when the mail was handed over, IDCANCEL otherwise.
/// Attachments may be zipped into one archive or their PDFs merged into one first.
class KRD_API CNewSendMail : public CDialog {
public:
    explicit CNewSendMail(CWnd* parent = nullptr);
    ~CNewSendMail() override;

    void SetSubject(const CString& subject);
    void SetEMailText(const CString& text, bool html);
    /// Every "Sehr geehrte Damen und Herren," of the text becomes the salutation when one is
    /// given.
    void SetEMailText(const CString& text, const CString& salutation, bool html);
    void SetRecipient(const CString& recipient);
    /// Appends the recipients; a leading "SMTP:" (any case) is dropped. The address choice of
    /// the mail-to helper (pGetMailToHelperBase) decides AdresseInNamensfeld.
    void SetRecipients(const CStringArray& recipients);
    void AddAttachment(const CString& filePath, const CString& name);
    /// As AddAttachment; the file is deleted with the dialog.
    void AddTempFileAttachment(const CString& filePath, const CString& name);
    void SetMapiDialogTyp(int dialogTyp);
    void SetSilent(bool silent);
    void SetAttachmentsZuZipArchivZusammenfassen(bool zip);
    void SetAttachmentPDFsZusammenfassen(bool merge);

    /// The request as it will be written (for callers that add more).
    CSendMailItem& GetSendMailItem() { return m_SendMailItem; }

    /// When 0, the dialog closes as soon as a mail program started; its result is not waited
    /// for and the request file stays for it.
    int m_bWarteAufMailProgramm = 1;

    /// The polling timer's id and period.
    static constexpr UINT_PTR kTimerId = 3413;
    static constexpr UINT kTimerMs = 250;
    /// The static text that shows the progress.
    static constexpr int kHinweisId = 2007;

protected:
    BOOL OnInitDialog() override;
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM);
    afx_msg LRESULT OnStarteMailPrg(WPARAM, LPARAM);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void ChooseProgramme();
    void AddProgramm(bool is32);
    bool HtmlBodyCheck();
    bool MergePdfAttachments(CString& error);
    bool ZipAttachments(CString& archive, CString& error);
    void SaveRequestAndStart();
    bool StarteProgramm(int index);
    /// False when the result is known and the dialog goes on with it.
    bool KeepWaiting(DWORD exitCode);
    void CloseProcessHandles();
    void SetHinweis(const CString& text);

    bool m_bStartPending = true;
    STARTUPINFOA m_StartupInfo{};
    PROCESS_INFORMATION m_ProcessInfo{};
    CString m_strXMLDateiname;
    UINT_PTR m_nTimer = 0;
    int m_nProgrammIndex = 0;
    CArray<int, int> m_Is32Bit;
    CStringArray m_ProgrammeZumVersuchen;
    CStringArray m_TempDateien;
    bool m_bZip = false;
    bool m_bPdfsZusammenfassen = false;
    CSendMailItem m_SendMailItem;
};

/// Mails the files (made absolute, attached under their names) to the recipient.
KRD_API INT_PTR SendMail(const CString& recipient, CStringArray& filePaths);
/// Opens the mail dialog with the parent, recipient, subject and plain text.
KRD_API INT_PTR SendMail(CWnd* parent, const CString& recipient, const CString& subject,
                         const CString& text);

/// 1 when mail can be sent from this program: a mail program of ours (SendMail32 or
/// SendMail64) is installed beside it and it has a way to send (an SMTP server set in
/// "SendMail\SMTP\Server", or a desktop session with xdg-email for the composer). Worked out
/// once per process.
KRD_API int IsSendMailAvail();
/// Enables the command when mail can be sent and show is true.
KRD_API void OnUpdateFileSendMail(CCmdUI* cmdUI, BOOL show);
/// The same with show true; returns IsSendMailAvail().
KRD_API int OnUpdateFileSendMail(CCmdUI* cmdUI);
