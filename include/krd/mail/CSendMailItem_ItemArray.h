// CSendMailItem_ItemArray.h: an item holding a list of group items of one type, each written
// as an element of its own.
#pragma once

#include <krd/core/CDTemplateArray.h>
#include <krd/mail/CSendMailItem_Base.h>

/// An element with the array's name that holds one element per object, in array order. The
/// objects are group items (CSendMailItem_MultiItem) created with new and owned by the array.
template <class ITEM> class KRD_API CSendMailItem_ItemArray : public CSendMailItem_Base {
public:
    CSendMailItem_ItemArray(CSendMailItem& owner, LPCTSTR name)
        : CSendMailItem_Base(owner, name), m_Array(TRUE) {}
    ~CSendMailItem_ItemArray() override { Clear(0); }

    CXMLElemBase SetValueToXML(CXMLElemBase& parent) override {
        CXMLElemBase arrayElement = parent.append_childnode(GetXMLDoc(), m_strName);
        for (INT_PTR i = 0; i < m_Array.GetSize(); ++i)
            m_Array[i]->SetValueToXML(arrayElement);
        return arrayElement;
    }

    /// Appends one new object per element found; the objects already there stay.
    void GetValueFromXML(CXMLElemBase& parent) override {
        CXMLElemBase arrayElement = GetXMLItem(parent);
        ITEM probe(m_SendMailItem);
        CXMLElemBaseArray elements;
        arrayElement.subnodes(probe.m_strName, elements);
        for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
            ITEM* item = new ITEM(m_SendMailItem);
            item->GetItemsFromXML(elements[i]);
            m_Array.Add(item);
        }
    }

    /// Deletes the objects from index first on.
    void Clear(int first) { m_Array.Clear(first); }

    CDTemplateArray<ITEM> m_Array;
};
