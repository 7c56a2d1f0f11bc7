// CSendMailItem_Base.h: the items of a mail request: the abstract item that writes itself into
// and reads itself from the request's XML tree, and the items of single values.
#pragma once

#include <krd/mail/CXMLElemBase.h>
#include <krd/platform/base.h>

class CSendMailItem;

/// One item of a mail request: an element name and a value it writes under a parent element
/// and reads back from one.
class KRD_API CSendMailItem_Base : public CObject {
    DECLARE_DYNAMIC(CSendMailItem_Base)
public:
    CSendMailItem_Base(CSendMailItem& owner, LPCTSTR name);

    /// Writes the item under parent; returns the element written.
    virtual CXMLElemBase SetValueToXML(CXMLElemBase& parent) = 0;
    /// Reads the item from below parent; a missing element is no failure.
    virtual void GetValueFromXML(CXMLElemBase& parent) = 0;

    /// The item's element below parent.
    CXMLElemBase GetXMLItem(CXMLElemBase& parent);
    /// Every element with the item's name below parent.
    void GetXMLItemArray(CXMLElemBase& parent, CXMLElemBaseArray& result);
    /// An element with the item's name and the text, appended to parent.
    CXMLElemBase SetStringValueToXML(CXMLElemBase& parent, const CString& text);
    /// The text of the item's element; "" when it is missing.
    void GetStringValueFromXML(CXMLElemBase& parent, CString& text);
    /// One element per text, in order; returns the last one (empty for no texts).
    CXMLElemBase SetStringArrayValueToXML(CXMLElemBase& parent, const CStringArray& values);
    /// Appends the text of every element with the item's name to values.
    void GetStringArrayValueFromXML(CXMLElemBase& parent, CStringArray& values);

    /// The document of the owning request.
    const IXMLDOMDocumentPtr& GetXMLDoc() const;

    CSendMailItem& m_SendMailItem;
    CString m_strName;
};

/// A text, stored as it is.
class KRD_API CSendMailItem_Base_String : public CSendMailItem_Base {
    DECLARE_DYNAMIC(CSendMailItem_Base_String)
public:
    CSendMailItem_Base_String(CSendMailItem& owner, LPCTSTR name);
    CXMLElemBase SetValueToXML(CXMLElemBase& parent) override;
    void GetValueFromXML(CXMLElemBase& parent) override;

    CString m_Value;
};

/// A text, stored in base64 form.
class KRD_API CSendMailItem_Base_StringBase64 : public CSendMailItem_Base {
    DECLARE_DYNAMIC(CSendMailItem_Base_StringBase64)
public:
    CSendMailItem_Base_StringBase64(CSendMailItem& owner, LPCTSTR name);
    CXMLElemBase SetValueToXML(CXMLElemBase& parent) override;
    void GetValueFromXML(CXMLElemBase& parent) override;

    CString m_Value;
};

/// A list of texts, one element each.
class KRD_API CSendMailItem_Base_StringArray : public CSendMailItem_Base {
    DECLARE_DYNAMIC(CSendMailItem_Base_StringArray)
public:
    CSendMailItem_Base_StringArray(CSendMailItem& owner, LPCTSTR name);
    CXMLElemBase SetValueToXML(CXMLElemBase& parent) override;
    void GetValueFromXML(CXMLElemBase& parent) override;

    CStringArray m_Values;
};

/// A switch, stored as "yes" or "no".
class KRD_API CSendMailItem_Base_Bool : public CSendMailItem_Base {
    DECLARE_DYNAMIC(CSendMailItem_Base_Bool)
public:
    CSendMailItem_Base_Bool(CSendMailItem& owner, LPCTSTR name, bool startValue);
    CXMLElemBase SetValueToXML(CXMLElemBase& parent) override;
    void GetValueFromXML(CXMLElemBase& parent) override;

    bool m_Value;
};

/// A number, stored in decimal.
class KRD_API CSendMailItem_Base_Int : public CSendMailItem_Base {
    DECLARE_DYNAMIC(CSendMailItem_Base_Int)
public:
    CSendMailItem_Base_Int(CSendMailItem& owner, LPCTSTR name, int startValue);
    CXMLElemBase SetValueToXML(CXMLElemBase& parent) override;
    void GetValueFromXML(CXMLElemBase& parent) override;

    int m_Value;
};
