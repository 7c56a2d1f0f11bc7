// SendMailFunctions.cpp: the free functions that start mail sending and tell whether it can.
#include <krd/mail/CNewSendMail.h>

#include <krd/platform/system/CurrentDirectory.h>
#include <krd/platform/system/FileSystem.h>
#include <krd/platform/system/SystemInfo.h>
#include <krd/settings/CompanyRegistry.h>

#include "MailProgramFolder.h"

namespace {

// Drops drive and folder: "C:\Daten\Bericht.pdf" gives "Bericht.pdf".
CString FileNameWithExtension(const CString& path) {
    char name[_MAX_FNAME] = "";
    char extension[_MAX_EXT] = "";
    _splitpath(path, nullptr, nullptr, name, extension);
    return CString(name) + extension;
}

// True when a file or folder named SendMail32 or SendMail64, without extension, lies in the
// program's folder.
bool MailProgramBesideUs() {
    const CString base = krd::mail::MailProgramFolder() + "SendMail";
    return GetFileAttributesA(base + "32") != INVALID_FILE_ATTRIBUTES ||
           GetFileAttributesA(base + "64") != INVALID_FILE_ATTRIBUTES;
}

/// A desktop session whose mail composer xdg-email can open.
bool DesktopComposer() {
    // Without a buffer GetEnvironmentVariableA returns the size it needs, so a result above zero
    // means the variable is set; SearchPathA likewise returns above zero only when xdg-email is
    // found.
    const bool desktop = GetEnvironmentVariableA("DISPLAY", nullptr, 0) > 0 ||
                         GetEnvironmentVariableA("WAYLAND_DISPLAY", nullptr, 0) > 0;
    return desktop && SearchPathA(nullptr, "xdg-email", nullptr, 0, nullptr, nullptr) > 0;
}

// Returns 1 only when a mail program lies beside the executable and either an SMTP server is
// configured or a desktop composer exists; otherwise 0.
int WorkOutSendMailAvail() {
    if (!MailProgramBesideUs())
        return 0;
    const bool smtp = !GetRegistryStringEntry("SendMail\\SMTP\\Server").IsEmpty();
    return smtp || DesktopComposer() ? 1 : 0;
}

} // namespace

INT_PTR SendMail(const CString& recipient, CStringArray& filePaths) {
    CNewSendMail dialog;
    dialog.SetRecipient(recipient);
    for (INT_PTR i = 0; i < filePaths.GetSize(); ++i) {
        char full[MAX_PATH] = "";
        // A relative path is made absolute against the current directory; when that fails the path
        // is attached as given.
        const CString path =
            _fullpath(full, filePaths[i], MAX_PATH) != nullptr ? CString(full) : filePaths[i];
        dialog.AddAttachment(path, FileNameWithExtension(path));
    }
    return dialog.DoModal();
}

INT_PTR SendMail(CWnd* parent, const CString& recipient, const CString& subject,
                 const CString& text) {
    CNewSendMail dialog(parent);
    dialog.SetRecipient(recipient);
    dialog.SetSubject(subject);
    dialog.SetEMailText(text, false);
    return dialog.DoModal();
}

int IsSendMailAvail() {
    // Worked out once per process on the first call, so later changes to files, registry or
    // environment are not seen.
    static const int avail = WorkOutSendMailAvail();
    return avail;
}

void OnUpdateFileSendMail(CCmdUI* cmdUI, BOOL show) {
    if (cmdUI != nullptr)
        cmdUI->Enable(IsSendMailAvail() != 0 && show != FALSE);
}

// Enables the item as the two-argument form does with show set, then returns the cached
// availability.
int OnUpdateFileSendMail(CCmdUI* cmdUI) {
    OnUpdateFileSendMail(cmdUI, TRUE);
    return IsSendMailAvail();
}
