// FehlerprotokollMaildialog.cpp: an error protocol offered to the maker's support through the
// mail dialog.
#include <krd/mail/detail/FehlerprotokollMaildialog.h>

#include <krd/mail/CNewSendMail.h>

namespace krd {

void ZeigeFehlerprotokollMaildialog(const FehlerprotokollMail& mail) {
    CNewSendMail dialog(nullptr);
    for (size_t i = 0; i < mail.anhangPfade.size(); ++i)
        dialog.AddAttachment(mail.anhangPfade[i], mail.anhangNamen[i]);
    dialog.SetSubject(mail.betreff);
    dialog.SetEMailText(mail.text, false);
    dialog.SetRecipient(mail.empfaenger);
    dialog.m_bWarteAufMailProgramm = mail.warten;
    dialog.DoModal();
}

} // namespace krd
