// mail_request_loader.cpp: fuzzes loading mail request files. A request that loads is copied item
// by item into a new request, saved and loaded again: every item must come back as it was
// (recipients, texts, switches, the dialog number and every attachment).
#include <krd/mail.h>

#include "FuzzSupport.h"

#include <string>

namespace {

/// Every value of the request, in one text that two requests can be compared by.
std::string Describe(const CSendMailItem& request) {
    const CSendMailItem_Main& main = request.m_Main;
    std::string text;
    auto add = [&text](const char* name, const CString& value) {
        text += name;
        text += '=';
        text += std::to_string(value.GetLength()) + ':';
        text.append(value.GetString(), static_cast<size_t>(value.GetLength()));
        text += '\n';
    };
    add("AdresseInNamensfeld", main.m_To.m_AdresseInNamensfeld.m_Value ? "yes" : "no");
    for (INT_PTR i = 0; i < main.m_To.m_Recipient.m_Values.GetSize(); ++i)
        add("Recipient", main.m_To.m_Recipient.m_Values[i]);
    add("Subject", main.m_Subject.m_Value);
    add("Text", main.m_Text.m_Value);
    add("HtmlBody", main.m_HtmlBody.m_Value);
    for (INT_PTR i = 0; i < main.m_Attachments.m_Array.GetSize(); ++i) {
        add("Filename", main.m_Attachments.m_Array[i]->m_Filename.m_Value);
        add("Description", main.m_Attachments.m_Array[i]->m_Description.m_Value);
    }
    add("Silent", main.m_Silent.m_Value ? "yes" : "no");
    add("DlgTyp", CString(std::to_string(main.m_DlgTyp.m_Value).c_str()));
    return text;
}

/// Fills a new request with the values of the loaded one, as a program fills a request.
void CopyValues(const CSendMailItem& from, CSendMailItem& to) {
    const CSendMailItem_Main& source = from.m_Main;
    CSendMailItem_Main& target = to.m_Main;
    target.m_To.m_AdresseInNamensfeld.m_Value = source.m_To.m_AdresseInNamensfeld.m_Value;
    target.m_To.m_Recipient.m_Values.Copy(source.m_To.m_Recipient.m_Values);
    target.m_Subject.m_Value = source.m_Subject.m_Value;
    target.m_Text.m_Value = source.m_Text.m_Value;
    target.m_HtmlBody.m_Value = source.m_HtmlBody.m_Value;
    for (INT_PTR i = 0; i < source.m_Attachments.m_Array.GetSize(); ++i) {
        auto* attachment = new CSendMailItem_Attachment(to);
        attachment->m_Filename.m_Value = source.m_Attachments.m_Array[i]->m_Filename.m_Value;
        attachment->m_Description.m_Value = source.m_Attachments.m_Array[i]->m_Description.m_Value;
        target.m_Attachments.m_Array.Add(attachment);
    }
    target.m_Silent.m_Value = source.m_Silent.m_Value;
    target.m_DlgTyp.m_Value = source.m_DlgTyp.m_Value;
}

void CheckRoundTrip(const CSendMailItem& loaded) {
    const std::string savedPath = krd::fuzz::WorkFolder() + "/saved.xml";
    CSendMailItem copy;
    krd::fuzz::Check(copy.BaseInitialisierung(), "a second request cannot be made");
    CopyValues(loaded, copy);
    krd::fuzz::Check(copy.SaveTo(savedPath.c_str()), "a loaded request cannot be saved");
    CSendMailItem reread;
    krd::fuzz::Check(reread.BaseInitialisierung(), "a third request cannot be made");
    krd::fuzz::Check(reread.LoadFrom(savedPath.c_str()), "a saved request cannot be loaded");
    krd::fuzz::Check(Describe(reread) == Describe(loaded), "the request changed on its way round");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    krd::fuzz::InstallQuietPresenter();
    const std::string path = krd::fuzz::WriteInput("request.xml", data, size);
    CSendMailItem request;
    if (!request.BaseInitialisierung())
        return 0;
    if (request.LoadFrom(path.c_str()))
        CheckRoundTrip(request);
    return 0;
}
