// MailRequest.cpp: reading the request file through the library's request classes.
#include "MailRequest.h"

#include "MailTexts.h"

#include <krd/mail/CSendMailItem.h>

namespace krd::sendmail {
namespace {

/// An attachment's name as it may stand in a header parameter: no control characters.
std::string HeaderSafeName(std::string name) {
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '_';
    return name;
}

} // namespace

std::optional<Mail> LoadMailRequest(const char* path) {
    CSendMailItem request;
    if (!request.BaseInitialisierung() || !request.LoadFrom(path))
        return std::nullopt;
    const CSendMailItem_Main& main = request.m_Main;
    Mail mail;
    for (INT_PTR i = 0; i < main.m_To.m_Recipient.m_Values.GetSize(); ++i)
        mail.recipients.push_back(Utf8(main.m_To.m_Recipient.m_Values[i]));
    mail.subject = Utf8(main.m_Subject.m_Value);
    mail.text = Utf8(main.m_Text.m_Value);
    mail.html = Utf8(main.m_HtmlBody.m_Value);
    for (INT_PTR i = 0; i < main.m_Attachments.m_Array.GetSize(); ++i) {
        const CSendMailItem_Attachment& attachment = *main.m_Attachments.m_Array[i];
        mail.attachments.push_back({attachment.m_Filename.m_Value.GetString(),
                                    HeaderSafeName(Utf8(attachment.m_Description.m_Value))});
    }
    mail.silent = main.m_Silent.m_Value;
    return mail;
}

} // namespace krd::sendmail
