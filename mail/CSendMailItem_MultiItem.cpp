// CSendMailItem_MultiItem.cpp: group items: writing and reading their children, the
// recipients, attachments and the whole request.
#include <krd/mail/CSendMailItem.h>

#include "MapiDialogTyp.h"

IMPLEMENT_DYNAMIC(CSendMailItem_MultiItem, CSendMailItem_Base)
IMPLEMENT_DYNAMIC(CSendMailItem_To, CSendMailItem_MultiItem)
IMPLEMENT_DYNAMIC(CSendMailItem_Attachment, CSendMailItem_MultiItem)
IMPLEMENT_DYNAMIC(CSendMailItem_Main, CSendMailItem_MultiItem)

CSendMailItem_MultiItem::CSendMailItem_MultiItem(CSendMailItem& owner, LPCTSTR name)
    : CSendMailItem_Base(owner, name) {}

// A named group gets its own child element, while an unnamed group (m_Main) writes into the parent
// itself. Children are written in m_Items order, so the order of the Add calls fixes the element
// order.
CXMLElemBase CSendMailItem_MultiItem::SetValueToXML(CXMLElemBase& parent) {
    CXMLElemBase group =
        m_strName.IsEmpty() ? parent : parent.append_childnode(GetXMLDoc(), m_strName);
    for (INT_PTR i = 0; i < m_Items.GetSize(); ++i)
        m_Items[i]->SetValueToXML(group);
    return group;
}

void CSendMailItem_MultiItem::GetValueFromXML(CXMLElemBase& parent) {
    // When the group's element is missing, every child keeps its current value.
    CXMLElemBase group = m_strName.IsEmpty() ? parent : GetXMLItem(parent);
    if (group.element)
        GetItemsFromXML(group);
}

void CSendMailItem_MultiItem::GetItemsFromXML(CXMLElemBase& group) {
    for (INT_PTR i = 0; i < m_Items.GetSize(); ++i)
        m_Items[i]->GetValueFromXML(group);
}

CSendMailItem_To::CSendMailItem_To(CSendMailItem& owner)
    : CSendMailItem_MultiItem(owner, "To"),
      m_AdresseInNamensfeld(owner, "AdresseInNamensfeld", true), m_Recipient(owner, "Recipient") {
    // m_Items holds the addresses of this object's own members; the order added here is the order
    // in the XML.
    m_Items.Add(&m_AdresseInNamensfeld);
    m_Items.Add(&m_Recipient);
}

CSendMailItem_Attachment::CSendMailItem_Attachment(CSendMailItem& owner)
    : CSendMailItem_MultiItem(owner, "Attachment"), m_Filename(owner, "Filename"),
      m_Description(owner, "Description") {
    m_Items.Add(&m_Filename);
    m_Items.Add(&m_Description);
}

// The empty name puts every item directly under the root. Silent starts as false and DlgTyp starts
// from DefaultMapiDialogTyp.
CSendMailItem_Main::CSendMailItem_Main(CSendMailItem& owner)
    : CSendMailItem_MultiItem(owner, ""), m_To(owner), m_Subject(owner, "Subject"),
      m_Text(owner, "Text"), m_HtmlBody(owner, "HtmlBody"), m_Attachments(owner),
      m_Silent(owner, "Silent", false),
      m_DlgTyp(owner, "DlgTyp", krd::mail::DefaultMapiDialogTyp()) {
    m_Items.Add(&m_To);
    m_Items.Add(&m_Subject);
    m_Items.Add(&m_Text);
    m_Items.Add(&m_HtmlBody);
    m_Items.Add(&m_Attachments);
    m_Items.Add(&m_Silent);
    m_Items.Add(&m_DlgTyp);
}
