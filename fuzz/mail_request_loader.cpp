// mail_request_loader.cpp: fuzzes loading mail request files; a request that loads must save
// and load again to the same values.
#include <krd/mail.h>

#include "FuzzSupport.h"

#include <cstdlib>

namespace {

bool SameStrings(const CStringArray& a, const CStringArray& b) {
    if (a.GetSize() != b.GetSize())
        return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

void CheckRoundTrip(const CSendMailItem& loaded) {
    const std::string savedPath = krd::fuzz::WorkFolder() + "/saved.xml";
    CSendMailItem copy;
    copy.BaseInitialisierung();
    copy.m_Main.m_To.m_Recipient.m_Values.Copy(loaded.m_Main.m_To.m_Recipient.m_Values);
    copy.m_Main.m_Subject.m_Value = loaded.m_Main.m_Subject.m_Value;
    copy.m_Main.m_Text.m_Value = loaded.m_Main.m_Text.m_Value;
    copy.m_Main.m_HtmlBody.m_Value = loaded.m_Main.m_HtmlBody.m_Value;
    if (!copy.SaveTo(savedPath.c_str()))
        std::abort();
    CSendMailItem reread;
    reread.BaseInitialisierung();
    if (!reread.LoadFrom(savedPath.c_str()))
        std::abort();
    if (!SameStrings(reread.m_Main.m_To.m_Recipient.m_Values,
                     loaded.m_Main.m_To.m_Recipient.m_Values) ||
        reread.m_Main.m_Subject.m_Value != loaded.m_Main.m_Subject.m_Value ||
        reread.m_Main.m_Text.m_Value != loaded.m_Main.m_Text.m_Value ||
        reread.m_Main.m_HtmlBody.m_Value != loaded.m_Main.m_HtmlBody.m_Value)
        std::abort();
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
