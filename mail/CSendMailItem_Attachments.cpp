// CSendMailItem_Attachments.cpp: the attachment list and its unique attachment names.
#include <krd/mail/CSendMailItem.h>

namespace {

/// The file name of a path without drive, folders and extension, and the extension (with its
/// dot, in upper case).
void SplitName(const CString& path, CString& baseName, CString& extension) {
    // Strips a "X:" drive and every folder, with either slash, then splits at the last dot.
    // Example: "C:\x\Report.v2.pdf" gives "Report.v2" and ".PDF". A name without a dot gets an
    // empty extension.
    CString name = path;
    if (name.GetLength() >= 2 && name[1] == ':')
        name = name.Mid(2);
    // ReverseFind gives -1 when there is no separator, so Mid(0) keeps the whole name.
    const int separator = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
    name = name.Mid(separator + 1);
    const int dot = name.ReverseFind('.');
    baseName = dot >= 0 ? name.Left(dot) : name;
    extension = dot >= 0 ? name.Mid(dot) : CString();
    extension.MakeUpper();
}

} // namespace

CSendMailItem_Attachments::CSendMailItem_Attachments(CSendMailItem& owner)
    : CSendMailItem_ItemArray<CSendMailItem_Attachment>(owner, "Attachments") {}

// Names are compared ignoring case. A taken name gets the first free number from _2 to _99 before
// its extension, so a second "a.pdf" becomes "a_2.PDF". If every number is taken, the duplicate
// name is kept.
void CSendMailItem_Attachments::AddAttachment(const CString& filePath, const CString& description) {
    auto inUse = [this](const CString& candidate) {
        for (INT_PTR i = 0; i < m_Array.GetSize(); ++i) {
            if (m_Array[i]->m_Description.m_Value.CompareNoCase(candidate) == 0)
                return true;
        }
        return false;
    };
    CString chosen = description;
    if (inUse(description)) {
        CString baseName;
        CString extension;
        SplitName(description, baseName, extension);
        for (int number = 2; number <= 99; ++number) {
            CString candidate;
            candidate.Format("%s_%d%s", baseName.GetString(), number, extension.GetString());
            if (!inUse(candidate)) {
                chosen = candidate;
                break;
            }
        }
    }
    auto* attachment = new CSendMailItem_Attachment(m_SendMailItem);
    attachment->m_Filename.m_Value = filePath;
    attachment->m_Description.m_Value = chosen;
    m_Array.Add(attachment);
}
