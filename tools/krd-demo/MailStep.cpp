// MailStep.cpp: step 6 of the tour: a mail request for the external mail program, written as
// an XML file and read back.
#include "DemoContext.h"
#include "DemoIds.h"
#include "DemoReport.h"

#include <krd/mail/CSendMailItem.h>

namespace {

/// Reports a failure with the text of the box in which the library explained it.
bool Failed(DemoReport& report, DemoContext& context, const char* what) {
    // TakeLastText also empties the recorder's stored text, so a later failure reports only a box
    // shown after this one; the detail is empty when the library showed no box.
    report.Failure(what, context.boxes->TakeLastText());
    return false;
}

} // namespace

bool ShowMailRequest(DemoReport& report, DemoContext& context) {
    // The attachment is the same path the settings step writes its INI file to in the output
    // folder.
    const CString requestFile = context.outputFolder + "Mailauftrag.xml";
    const CString attachment = context.outputFolder + "Dachplaner.ini";
    {
        // The inner scope ends the writing object before the file is read back, so the values
        // reported below come from the file and not from memory.
        CSendMailItem request;
        // BaseInitialisierung has to succeed before any field is filled; its failure is reported
        // as a missing XML document.
        if (!request.BaseInitialisierung())
            return Failed(report, context, "Das XML-Dokument des Mailauftrags fehlt.");
        // Exactly one recipient is added, which is the count the comparison at the end requires.
        request.m_Main.m_To.m_Recipient.m_Values.Add("planung@example.org");
        request.m_Main.m_Subject.m_Value = context.resources.Load(IDS_MAIL_BETREFF);
        request.m_Main.m_Text.m_Value = context.resources.Load(IDS_MAIL_TEXT);
        request.m_Main.m_Attachments.AddAttachment(attachment, "Dachplaner.ini");
        if (!request.SaveTo(requestFile))
            return Failed(report, context, "Der Mailauftrag wurde nicht gespeichert.");
    }
    report.Line("Gespeichert: %s", DemoReport::Utf8(requestFile).c_str());

    CSendMailItem read;
    // LoadFrom is only tried when the fresh object initialised, because || stops at the first
    // failure.
    if (!read.BaseInitialisierung() || !read.LoadFrom(requestFile))
        return Failed(report, context, "Der Mailauftrag wurde nicht wieder gelesen.");
    const CSendMailItem_Main& main = read.m_Main;
    // The recipient list is checked for size first so that an empty list prints "(niemand)"
    // instead of indexing element 0.
    report.Line("Gelesen: an %s, Betreff \"%s\"",
                main.m_To.m_Recipient.m_Values.GetSize() > 0
                    ? DemoReport::Utf8(main.m_To.m_Recipient.m_Values[0]).c_str()
                    : "(niemand)",
                DemoReport::Utf8(main.m_Subject.m_Value).c_str());
    for (INT_PTR i = 0; i < main.m_Attachments.m_Array.GetSize(); ++i) {
        const CSendMailItem_Attachment* item = main.m_Attachments.m_Array[i];
        report.Line("Anhang \"%s\": %s", DemoReport::Utf8(item->m_Description.m_Value).c_str(),
                    DemoReport::Utf8(item->m_Filename.m_Value).c_str());
    }
    // Only the recipient count, the subject, the attachment count and the first attachment's file
    // name are compared; the mail text, the address and the description are reported but not
    // checked.
    if (main.m_To.m_Recipient.m_Values.GetSize() != 1 ||
        main.m_Subject.m_Value != context.resources.Load(IDS_MAIL_BETREFF) ||
        main.m_Attachments.m_Array.GetSize() != 1 ||
        main.m_Attachments.m_Array[0]->m_Filename.m_Value != attachment) {
        report.Failure("Der gelesene Mailauftrag weicht vom geschriebenen ab.", CString());
        return false;
    }
    return true;
}
