// CSendMailItem_MultiItem.h: the group items of a mail request: a group of child items, the
// recipients, one attachment and the whole request.
#pragma once

#include <krd/mail/CSendMailItem_Base.h>
#include <krd/mail/CSendMailItem_ItemArray.h>

/// A group element whose child items are member objects of the derived class, listed in the
/// order they are written. An empty name makes the parent itself the group element.
class KRD_API CSendMailItem_MultiItem : public CSendMailItem_Base {
    DECLARE_DYNAMIC(CSendMailItem_MultiItem)
public:
    CSendMailItem_MultiItem(CSendMailItem& owner, LPCTSTR name);
    CXMLElemBase SetValueToXML(CXMLElemBase& parent) override;
    void GetValueFromXML(CXMLElemBase& parent) override;

    /// Lets every child item read itself from the group element.
    void GetItemsFromXML(CXMLElemBase& group);

    /// The child items (not owned), in writing order.
    CArray<CSendMailItem_Base*, CSendMailItem_Base*> m_Items;
};

/// The recipients.
class KRD_API CSendMailItem_To : public CSendMailItem_MultiItem {
    DECLARE_DYNAMIC(CSendMailItem_To)
public:
    explicit CSendMailItem_To(CSendMailItem& owner);

    CSendMailItem_Base_Bool m_AdresseInNamensfeld;
    CSendMailItem_Base_StringArray m_Recipient;
};

/// One attached file: its full path and the name it is attached under.
class KRD_API CSendMailItem_Attachment : public CSendMailItem_MultiItem {
    DECLARE_DYNAMIC(CSendMailItem_Attachment)
public:
    explicit CSendMailItem_Attachment(CSendMailItem& owner);

    CSendMailItem_Base_String m_Filename;
    CSendMailItem_Base_String m_Description;
};

/// The attachments.
class KRD_API CSendMailItem_Attachments : public CSendMailItem_ItemArray<CSendMailItem_Attachment> {
public:
    explicit CSendMailItem_Attachments(CSendMailItem& owner);

    /// Appends an attachment. A description already in use (without regard to case) becomes
    /// name_2.EXT, name_3.EXT, ... up to _99 (the first free one); if all are taken it stays.
    void AddAttachment(const CString& filePath, const CString& description);
};

/// The whole request, written directly into the root element.
class KRD_API CSendMailItem_Main : public CSendMailItem_MultiItem {
    DECLARE_DYNAMIC(CSendMailItem_Main)
public:
    explicit CSendMailItem_Main(CSendMailItem& owner);

    CSendMailItem_To m_To;
    CSendMailItem_Base_String m_Subject;
    CSendMailItem_Base_String m_Text;
    CSendMailItem_Base_String m_HtmlBody;
    CSendMailItem_Attachments m_Attachments;
    CSendMailItem_Base_Bool m_Silent;
    /// The dialog flags the mail program hands on: 8 shows the send dialog, 12 the same
    /// modeless.
    CSendMailItem_Base_Int m_DlgTyp;
};
