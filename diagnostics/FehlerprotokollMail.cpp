// FehlerprotokollMail.cpp: the e-mail that offers an error protocol to the maker's support.
#include <krd/diagnostics/FehlerprotokollMail.h>

#include <krd/diagnostics/CTraceDateinamen.h>
#include <krd/diagnostics/TraceFiles.h>
#include <krd/platform/system/CFile.h>
#include <krd/platform/system/CurrentDirectory.h>

#include <atomic>

namespace krd {
namespace {

// Null until a sender is set; SendeFehlerprotokoll then writes only a trace line and sends
// nothing.
std::atomic<FehlerprotokollMailSender> gSender{nullptr};

// A file that does not exist is skipped; path and name are added together, so both lists stay at
// equal indices.
void AttachIfPresent(FehlerprotokollMail& mail, const CString& path, const CString& name) {
    CFileStatus status;
    if (CFile::GetStatus(path, status)) {
        mail.anhangPfade.push_back(path);
        mail.anhangNamen.push_back(name);
    }
}

// Keeps only the name part, without drive, folder or extension.
CString Dateititel(const CString& fileName) {
    char title[_MAX_FNAME] = "";
    _splitpath(fileName, nullptr, nullptr, title, nullptr);
    return title;
}

} // namespace

FehlerprotokollMail ErstelleFehlerprotokollMail(CTraceDateinamen& protocol, int wait) {
    FehlerprotokollMail mail;
    // The attachment's name is the protocol's bare file name member, while the path is the full
    // path, so the mail shows short names.
    AttachIfPresent(mail, protocol.GetInfoTraceDateiname(), protocol.m_strInfoDateiname);
    AttachIfPresent(mail, protocol.GetStackTraceDateiname(), protocol.m_strMiniDumpDateiname);
    // The subject is built from the information file's name without its extension.
    mail.betreff = "Fehlermeldung " + Dateititel(protocol.m_strInfoDateiname);
    mail.text = "<Bitte geben Sie uns eine kurze Fehlerbeschreibung>\n"
                "<z.B. Was wollten Sie gerade in welchem Programmteil erledigen?>";
    mail.empfaenger = "support@korvalis.de";
    mail.warten = wait;
    return mail;
}

FehlerprotokollMailSender SetFehlerprotokollMailSender(FehlerprotokollMailSender sender) {
    // Returns the sender that was set before, so a caller can put it back later.
    return gSender.exchange(sender);
}

void SendeFehlerprotokoll(CTraceDateinamen& protocol, int wait) {
    const FehlerprotokollMail mail = ErstelleFehlerprotokollMail(protocol, wait);
    // Read once, so the check and the call use the same sender even if another thread swaps it in
    // between.
    if (const FehlerprotokollMailSender sender = gSender.load())
        sender(mail);
    else
        __CommonTraceFileObject().DoTraceWithCurrentTime(
            "Fehlerprotokoll %s kann nicht gesendet werden: kein Maildialog vorhanden",
            protocol.m_strBasisDateiname.GetString());
}

} // namespace krd
