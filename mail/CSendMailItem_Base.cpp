// CSendMailItem_Base.cpp: the item base and the items of single values.
#include <krd/mail/CBase64TextHelper.h>
#include <krd/mail/CSendMailItem.h>

#include "MailNumbers.h"

IMPLEMENT_DYNAMIC(CSendMailItem_Base, CObject)
IMPLEMENT_DYNAMIC(CSendMailItem_Base_String, CSendMailItem_Base)
IMPLEMENT_DYNAMIC(CSendMailItem_Base_StringBase64, CSendMailItem_Base)
IMPLEMENT_DYNAMIC(CSendMailItem_Base_StringArray, CSendMailItem_Base)
IMPLEMENT_DYNAMIC(CSendMailItem_Base_Bool, CSendMailItem_Base)
IMPLEMENT_DYNAMIC(CSendMailItem_Base_Int, CSendMailItem_Base)

CSendMailItem_Base::CSendMailItem_Base(CSendMailItem& owner, LPCTSTR name)
    : m_SendMailItem(owner), m_strName(name) {}

const IXMLDOMDocumentPtr& CSendMailItem_Base::GetXMLDoc() const {
    return m_SendMailItem.GetXMLDoc();
}

// Finds the first child with this item's name, ignoring case. When there is none, it returns an
// empty handle, whose val() is empty.
CXMLElemBase CSendMailItem_Base::GetXMLItem(CXMLElemBase& parent) {
    return parent.subnode(m_strName);
}

void CSendMailItem_Base::GetXMLItemArray(CXMLElemBase& parent, CXMLElemBaseArray& result) {
    parent.subnodes(m_strName, result);
}

// Appends a new element on each call, so writing twice gives two elements. append_element drops
// control characters from the text.
CXMLElemBase CSendMailItem_Base::SetStringValueToXML(CXMLElemBase& parent, const CString& text) {
    return parent.append_element(GetXMLDoc(), m_strName, text);
}

void CSendMailItem_Base::GetStringValueFromXML(CXMLElemBase& parent, CString& text) {
    text = GetXMLItem(parent).val();
}

// Writes one element per value, all with the item's name. Returns the last element, or an empty
// handle for an empty array.
CXMLElemBase CSendMailItem_Base::SetStringArrayValueToXML(CXMLElemBase& parent,
                                                          const CStringArray& values) {
    CXMLElemBase last;
    for (INT_PTR i = 0; i < values.GetSize(); ++i)
        last = SetStringValueToXML(parent, values[i]);
    return last;
}

// Adds to values without clearing them first, so reading into a filled array keeps the old
// entries.
void CSendMailItem_Base::GetStringArrayValueFromXML(CXMLElemBase& parent, CStringArray& values) {
    CXMLElemBaseArray elements;
    GetXMLItemArray(parent, elements);
    for (INT_PTR i = 0; i < elements.GetSize(); ++i)
        values.Add(elements[i].val());
}

CSendMailItem_Base_String::CSendMailItem_Base_String(CSendMailItem& owner, LPCTSTR name)
    : CSendMailItem_Base(owner, name) {}

CXMLElemBase CSendMailItem_Base_String::SetValueToXML(CXMLElemBase& parent) {
    return SetStringValueToXML(parent, m_Value);
}

void CSendMailItem_Base_String::GetValueFromXML(CXMLElemBase& parent) {
    GetStringValueFromXML(parent, m_Value);
}

CSendMailItem_Base_StringBase64::CSendMailItem_Base_StringBase64(CSendMailItem& owner, LPCTSTR name)
    : CSendMailItem_Base(owner, name) {}

// Stored as base64 in CRLF-wrapped lines, so bytes that append_element would drop as control
// characters survive the file.
CXMLElemBase CSendMailItem_Base_StringBase64::SetValueToXML(CXMLElemBase& parent) {
    return SetStringValueToXML(parent, CBase64TextHelper::ConvertToBase64(m_Value));
}

void CSendMailItem_Base_StringBase64::GetValueFromXML(CXMLElemBase& parent) {
    CString encoded;
    GetStringValueFromXML(parent, encoded);
    m_Value = CBase64TextHelper::ConvertFromBase64(encoded);
}

CSendMailItem_Base_StringArray::CSendMailItem_Base_StringArray(CSendMailItem& owner, LPCTSTR name)
    : CSendMailItem_Base(owner, name) {}

CXMLElemBase CSendMailItem_Base_StringArray::SetValueToXML(CXMLElemBase& parent) {
    return SetStringArrayValueToXML(parent, m_Values);
}

void CSendMailItem_Base_StringArray::GetValueFromXML(CXMLElemBase& parent) {
    GetStringArrayValueFromXML(parent, m_Values);
}

CSendMailItem_Base_Bool::CSendMailItem_Base_Bool(CSendMailItem& owner, LPCTSTR name,
                                                 bool startValue)
    : CSendMailItem_Base(owner, name), m_Value(startValue) {}

CXMLElemBase CSendMailItem_Base_Bool::SetValueToXML(CXMLElemBase& parent) {
    // Written as "yes" or "no". When reading, only "yes" in any letter case gives true. Any other
    // text or a missing element gives false, even when the start value was true.
    return SetStringValueToXML(parent, m_Value ? "yes" : "no");
}

void CSendMailItem_Base_Bool::GetValueFromXML(CXMLElemBase& parent) {
    CString text;
    GetStringValueFromXML(parent, text);
    m_Value = text.CompareNoCase("yes") == 0;
}

CSendMailItem_Base_Int::CSendMailItem_Base_Int(CSendMailItem& owner, LPCTSTR name, int startValue)
    : CSendMailItem_Base(owner, name), m_Value(startValue) {}

CXMLElemBase CSendMailItem_Base_Int::SetValueToXML(CXMLElemBase& parent) {
    CString text;
    text.Format("%d", m_Value);
    return SetStringValueToXML(parent, text);
}

void CSendMailItem_Base_Int::GetValueFromXML(CXMLElemBase& parent) {
    CString text;
    GetStringValueFromXML(parent, text);
    // A missing element reaches LeadingDecimalLong as empty text.
    m_Value = krd::mail::LeadingDecimalLong(text);
}
