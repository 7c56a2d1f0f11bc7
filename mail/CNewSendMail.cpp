// CNewSendMail.cpp: the mail dialog: request file, mail programs one after the other, their
// exit codes.
#include <krd/mail/CNewSendMail.h>

#include <krd/core/detail/InternalMessages.h>
#include <krd/diagnostics/detail/SendMailTrace.h>
#include <krd/mail/CHtmlBodyHelper.h>
#include <krd/mail/CMailToHelperBase.h>
#include <krd/platform/afx/AfxWindowMessages.h>
#include <krd/platform/base/Time.h>
#include <krd/platform/system/CurrentDirectory.h>
#include <krd/platform/system/FileSystem.h>
#include <krd/platform/system/SystemInfo.h>
#include <krd/platform/ui/MessageBox.h>
#include <krd/platform/ui/WinUser.h>
#include <krd/settings/CompanyRegistry.h>
#include <krd/settings/UserFolders.h>

#include "AttachmentSteps.h"
#include "MailProgramFolder.h"
#include "OutlookDetection.h"

namespace {

// Registry value that remembers whether the 32-bit program went first. ChooseProgramme reads it
// with a default of 1, and KeepWaiting writes it after an OK or user-abort result.
constexpr const char* kTryFirst32 = "SendMail\\TryFirst32";

CSendMailTraceFileObject& Trace() {
    return krd::GetSendMailTrace_Weiter();
}

void StopBox(HWND owner, const CString& text) {
    MessageBoxA(owner, text, nullptr, MB_OK | MB_ICONSTOP);
}

} // namespace

// WM_KICKIDLE drives the deferred save and start, the registered message steps through the
// programs one by one, and the timer polls the running program for its exit code.
BEGIN_MESSAGE_MAP(CNewSendMail, CDialog)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
ON_REGISTERED_MESSAGE(krd::WM_STARTE_MAIL_PRG, OnStarteMailPrg)
ON_WM_TIMER()
END_MESSAGE_MAP()

CNewSendMail::CNewSendMail(CWnd* parent) : CDialog("IDD_KRD_NEW_SENDMAIL_DIALOG", parent) {
    // The request file lives in the private user folder. The tick count in its name keeps the
    // files of separate dialogs apart.
    m_strXMLDateiname.Format("%sKorvalis\\SendMail_%u.xml",
                             Help_GetSpecialFolder_Privat().GetString(), GetTickCount());
    krd::GetSendMailTrace_Neustart().DoTrace("\n");
    // CreateProcessA needs cb set to the size of the STARTUPINFO before the structure is passed to
    // it.
    m_StartupInfo.cb = sizeof m_StartupInfo;
    ChooseProgramme();
}

// Process handles are closed in every case. The request file and the temporary attachments are
// deleted only when m_bWarteAufMailProgramm is nonzero; otherwise they are left on disk.
CNewSendMail::~CNewSendMail() {
    CloseProcessHandles();
    if (m_bWarteAufMailProgramm == 0)
        return;
    DeleteFileA(m_strXMLDateiname);
    for (INT_PTR i = 0; i < m_TempDateien.GetSize(); ++i)
        DeleteFileA(m_TempDateien[i]);
}

// With 64-bit Outlook only SendMail64 is tried, and with 32-bit Outlook only SendMail32. With
// neither, both are tried, and TryFirst32 decides the order; its default of 1 puts the 32-bit
// program first.
void CNewSendMail::ChooseProgramme() {
    const int tryFirst32 = static_cast<int>(GetRegistryEntry(kTryFirst32, 1));
    Trace().DoTrace("CNewSendMail::CNewSendMail TryFirst32: %d\n", tryFirst32);
    if (krd::mail::IsOutlookMailInstalled(SCS_64BIT_BINARY)) {
        Trace().DoTrace("CNewSendMail::CNewSendMail Is64BitOutlookMailInstalled\n");
        AddProgramm(false);
    } else if (krd::mail::IsOutlookMailInstalled(SCS_32BIT_BINARY)) {
        Trace().DoTrace("CNewSendMail::CNewSendMail Is32BitOutlookMailInstalled\n");
        AddProgramm(true);
    } else if (tryFirst32 != 0) {
        Trace().DoTrace("CNewSendMail::CNewSendMail TryFirst32\n");
        AddProgramm(true);
        AddProgramm(false);
    } else {
        Trace().DoTrace("CNewSendMail::CNewSendMail Not TryFirst32\n");
        AddProgramm(false);
        AddProgramm(true);
    }
}

// m_ProgrammeZumVersuchen and m_Is32Bit are parallel arrays, both indexed by m_nProgrammIndex, so
// they must always be added to together.
void CNewSendMail::AddProgramm(bool is32) {
    m_ProgrammeZumVersuchen.Add(krd::mail::MailProgramFolder() + "SendMail" + (is32 ? "32" : "64") +
                                ".exe");
    m_Is32Bit.Add(is32 ? 1 : 0);
}

void CNewSendMail::SetSubject(const CString& subject) {
    m_SendMailItem.m_Main.m_Subject.m_Value = subject;
}

void CNewSendMail::SetEMailText(const CString& text, bool html) {
    SetEMailText(text, CString(), html);
}

// The html flag picks the field that receives the text. A non-empty salutation replaces every
// occurrence of the fixed German greeting; an empty salutation leaves the text unchanged.
void CNewSendMail::SetEMailText(const CString& text, const CString& salutation, bool html) {
    CString& target =
        html ? m_SendMailItem.m_Main.m_HtmlBody.m_Value : m_SendMailItem.m_Main.m_Text.m_Value;
    target = text;
    if (!salutation.IsEmpty())
        target.Replace("Sehr geehrte Damen und Herren,", salutation);
}

void CNewSendMail::SetRecipient(const CString& recipient) {
    CStringArray recipients;
    recipients.Add(recipient);
    SetRecipients(recipients);
}

// The helper may ask the person first. Its address choice applies to the whole list: the address
// goes into the name field unless m_nAdressWahl is 1. A leading "SMTP:" is cut off in any letter
// case, so "smtp:a@b" is stored as "a@b".
void CNewSendMail::SetRecipients(const CStringArray& recipients) {
    CMailToHelperBase& helper = pGetMailToHelperBase();
    if (helper.m_bZuerstFragen != 0)
        helper.DoDialog();
    m_SendMailItem.m_Main.m_To.m_AdresseInNamensfeld.m_Value = helper.m_nAdressWahl != 1;
    for (INT_PTR i = 0; i < recipients.GetSize(); ++i) {
        CString recipient = recipients[i];
        if (recipient.Left(5).CompareNoCase("SMTP:") == 0)
            recipient = recipient.Mid(5);
        m_SendMailItem.m_Main.m_To.m_Recipient.m_Values.Add(recipient);
    }
}

void CNewSendMail::AddAttachment(const CString& filePath, const CString& name) {
    m_SendMailItem.m_Main.m_Attachments.AddAttachment(filePath, name);
}

// The path is recorded so the destructor can delete the file.
void CNewSendMail::AddTempFileAttachment(const CString& filePath, const CString& name) {
    AddAttachment(filePath, name);
    m_TempDateien.Add(filePath);
}

void CNewSendMail::SetMapiDialogTyp(int dialogTyp) {
    m_SendMailItem.m_Main.m_DlgTyp.m_Value = dialogTyp;
}

void CNewSendMail::SetSilent(bool silent) {
    m_SendMailItem.m_Main.m_Silent.m_Value = silent;
}

void CNewSendMail::SetAttachmentsZuZipArchivZusammenfassen(bool zip) {
    m_bZip = zip;
}

void CNewSendMail::SetAttachmentPDFsZusammenfassen(bool merge) {
    m_bPdfsZusammenfassen = merge;
}

// Order matters here. The HTML check can end the dialog at once. PDFs are merged before zipping,
// so the archive holds the merged file. When the merge fails, the attachments are left as they
// were and are sent one by one.
BOOL CNewSendMail::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_SendMailItem.m_Main.m_HtmlBody.m_Value.IsEmpty() && !HtmlBodyCheck()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    CString error;
    if (m_bPdfsZusammenfassen && !MergePdfAttachments(error))
        StopBox(GetSafeHwnd(), "Die PDF-Dateien konnten nicht zu einer PDF zusammengefasst "
                               "werden\nund werden einzeln an das EMail-Programm "
                               "\xFC"
                               "bergeben.\n\n" +
                                   error);
    CString archive;
    if (m_bZip) {
        if (ZipAttachments(archive, error)) {
            // All attachments, including any merged PDF, are replaced by the single archive, which
            // is tracked as a temporary file under the name "Dateien.zip".
            m_SendMailItem.m_Main.m_Attachments.Clear(0);
            AddTempFileAttachment(archive, "Dateien.zip");
        } else {
            // The archive may already be named and partly written when zipping fails, so it is
            // removed here.
            if (!archive.IsEmpty())
                DeleteFileA(archive);
            StopBox(GetSafeHwnd(), "Die Dateien konnten nicht zu einem Zip-Archiv "
                                   "zusammengefasst werden\nund werden einzeln an das "
                                   "EMail-Programm \xFC"
                                   "bergeben.\n\n" +
                                       error);
        }
    }
    return TRUE;
}

// On success the interop program replaces the whole program list and is flagged as 32-bit. On
// failure the HTML moves into the plain-text field and the HTML body is emptied.
bool CNewSendMail::HtmlBodyCheck() {
    CHtmlBodyHelper helper;
    if (helper.Check()) {
        m_ProgrammeZumVersuchen.RemoveAll();
        m_Is32Bit.RemoveAll();
        m_ProgrammeZumVersuchen.Add(helper.GetInteropProgramm());
        m_Is32Bit.Add(1);
        return true;
    }
    CString& html = m_SendMailItem.m_Main.m_HtmlBody.m_Value;
    m_SendMailItem.m_Main.m_Text.m_Value = html;
    html.Empty();
    return false;
}

// merged stays empty when there was no PDF, and then nothing is added to the temporary files.
bool CNewSendMail::MergePdfAttachments(CString& error) {
    CString merged;
    if (!krd::mail::MergePdfAttachments(m_SendMailItem.m_Main.m_Attachments, merged, error))
        return false;
    // The merged file is ours to delete; the files it was made of stay where they are.
    if (!merged.IsEmpty())
        m_TempDateien.Add(merged);
    return true;
}

bool CNewSendMail::ZipAttachments(CString& archive, CString& error) {
    return krd::mail::ZipAttachments(m_SendMailItem.m_Main.m_Attachments, archive, error);
}

// m_bStartPending is cleared before the start, so later idle messages cannot save and start a
// second time. Returning FALSE asks for no more idle processing.
LRESULT CNewSendMail::OnKickIdle(WPARAM, LPARAM) {
    if (m_bStartPending) {
        m_bStartPending = false;
        SaveRequestAndStart();
    }
    return FALSE;
}

// Starting is handed to the posted message, so the first program starts from the message loop
// after the file is saved.
void CNewSendMail::SaveRequestAndStart() {
    SetHinweis("Sichere XML-Transferdatei");
    Trace().DoTrace("CNewSendMail::SendMail: Speichern\n");
    // The request's folder may not exist yet in a fresh user folder.
    const int slash = m_strXMLDateiname.ReverseFind('\\');
    // Left(slash) is the request file's folder. A failure of CreateDirectoryA, for example because
    // the folder already exists, is ignored.
    CreateDirectoryA(m_strXMLDateiname.Left(slash), nullptr);
    if (!m_SendMailItem.BaseInitialisierung() || !m_SendMailItem.SaveTo(m_strXMLDateiname)) {
        // The person has been told; without a request file nothing can be sent.
        EndDialog(IDCANCEL);
        return;
    }
    PostMessage(krd::WM_STARTE_MAIL_PRG);
    Trace().DoTrace("CNewSendMail::SendMail: Speichern Fertig\n");
}

// Past the end of the list, the person is told and the dialog closes. A program that fails to
// start is skipped by posting this message again. A started program closes the dialog at once when
// there is no waiting; otherwise the timer takes over.
LRESULT CNewSendMail::OnStarteMailPrg(WPARAM, LPARAM) {
    if (m_nProgrammIndex >= m_ProgrammeZumVersuchen.GetSize()) {
        StopBox(GetSafeHwnd(), "Die EMail konnte weder mit der 32- noch mit der "
                               "64-bit-Version verschickt werden.");
        PostMessage(WM_CLOSE);
        return 0;
    }
    if (!StarteProgramm(m_nProgrammIndex)) {
        ++m_nProgrammIndex;
        PostMessage(krd::WM_STARTE_MAIL_PRG);
    } else if (m_bWarteAufMailProgramm == 0) {
        PostMessage(WM_CLOSE);
    }
    return 0;
}

bool CNewSendMail::StarteProgramm(int index) {
    const CString& programm = m_ProgrammeZumVersuchen[index];
    Trace().DoTrace("CNewSendMail::StarteProgramm %s\n", programm.GetString());
    SetHinweis("Starte " + programm);
    // The program's path is quoted too: a folder with a blank must not end its name early.
    CString commandLine = "\"" + programm + "\" \"" + m_strXMLDateiname + "\"";
    m_StartupInfo.dwFlags = STARTF_USESHOWWINDOW;
    m_StartupInfo.wShowWindow = SW_SHOWNORMAL;
    // CreateProcessA may write into the command-line buffer, so it gets a writable buffer from
    // GetBuffer. ReleaseBuffer is called on both paths afterwards.
    if (!CreateProcessA(nullptr, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &m_StartupInfo, &m_ProcessInfo)) {
        commandLine.ReleaseBuffer();
        const DWORD error = GetLastError();
        Trace().DoTrace("Fehler beim Starten von %s\nFehlercode: %d\n", programm.GetString(),
                        static_cast<int>(error));
        return false;
    }
    commandLine.ReleaseBuffer();
    SetHinweis("Warte auf " + programm);
    // Polls the started process every kTimerMs until KeepWaiting reports a final code.
    m_nTimer = SetTimer(kTimerId, kTimerMs, nullptr);
    return true;
}

// The timer is killed before the check so no second tick runs while a result is handled. It is set
// again only while KeepWaiting returns true.
void CNewSendMail::OnTimer(UINT_PTR id) {
    if (id != kTimerId)
        return;
    KillTimer(kTimerId);
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(m_ProcessInfo.hProcess, &exitCode)) {
        // The program's result is lost; it counts as a failure of that program.
        exitCode = SendMailResult_Fehler_MAPI;
    } else if (exitCode == STILL_ACTIVE &&
               WaitForSingleObject(m_ProcessInfo.hProcess, 0) == WAIT_OBJECT_0) {
        // It really ended with 259: an unknown code, not a reason to wait for ever.
        exitCode = 0;
    }
    if (KeepWaiting(exitCode))
        m_nTimer = SetTimer(kTimerId, kTimerMs, nullptr);
}

// Returns true only for STILL_ACTIVE. OK and user abort end the dialog with IDOK or IDCANCEL.
// Sonstiges ends it with IDCANCEL without trying other programs. MAPI errors and unknown codes
// move on to the next program.
bool CNewSendMail::KeepWaiting(DWORD exitCode) {
    if (exitCode == STILL_ACTIVE)
        return true;
    Trace().DoTrace("Empfangen: ");
    switch (exitCode) {
    case SendMailResult_OK:
        Trace().DoTrace("ExitCode: SendMailResult_OK\n");
        break;
    case SendMailResult_UserAbbort:
        Trace().DoTrace("ExitCode: SendMailResult_UserAbbort\n");
        break;
    case SendMailResult_Fehler_Sonstiges:
        Trace().DoTrace("ExitCode: SendMailResult_Fehler_Sonstiges\n");
        break;
    case SendMailResult_Fehler_MAPI:
        Trace().DoTrace("ExitCode: SendMailResult_Fehler_MAPI\n");
        break;
    default:
        Trace().DoTrace("ExitCode: unbekannter Code %u\n", static_cast<unsigned>(exitCode));
        break;
    }
    CloseProcessHandles();
    if (exitCode == SendMailResult_OK || exitCode == SendMailResult_UserAbbort) {
        if (m_SendMailItem.m_Main.m_HtmlBody.m_Value.IsEmpty())
            SetRegistryEntry(kTryFirst32, static_cast<unsigned long>(m_Is32Bit[m_nProgrammIndex]));
        EndDialog(exitCode == SendMailResult_OK ? IDOK : IDCANCEL);
    } else if (exitCode == SendMailResult_Fehler_Sonstiges) {
        EndDialog(IDCANCEL);
    } else {
        ++m_nProgrammIndex;
        PostMessage(krd::WM_STARTE_MAIL_PRG);
    }
    return false;
}

// Zeroing the structure makes a second call, such as the destructor's after KeepWaiting, close
// nothing twice.
void CNewSendMail::CloseProcessHandles() {
    if (m_ProcessInfo.hProcess != nullptr)
        CloseHandle(m_ProcessInfo.hProcess);
    if (m_ProcessInfo.hThread != nullptr)
        CloseHandle(m_ProcessInfo.hThread);
    m_ProcessInfo = PROCESS_INFORMATION{};
}

// Before the dialog window exists, the text is dropped.
void CNewSendMail::SetHinweis(const CString& text) {
    if (GetSafeHwnd() != nullptr)
        SetDlgItemText(kHinweisId, text);
}
