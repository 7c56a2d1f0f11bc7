// XmlTypedValue.cpp: data types of elements and their typed values ("bin.base64" bytes).
#include "XmlNode.h"

#include "Base64Codec.h"
#include "XmlText.h"

#include <cstring>
#include <string>
#include <vector>

namespace krd::xml {
namespace {

// The data type is stored in the attribute dt:dt. Our documents declare the prefix with this
// namespace; on reading, the attribute counts under the prefix "dt" whatever namespace the
// writer bound it to, so that files typed by other writers read as typed too.
constexpr char kDataTypeNamespace[] = "urn:schemas-korvalis:datatypes";
constexpr char kBinBase64[] = "bin.base64";

xmlAttrPtr DataTypeAttribute(xmlNodePtr element) {
    for (xmlAttrPtr attribute = element->properties; attribute != nullptr;
         attribute = attribute->next) {
        if (attribute->ns != nullptr && attribute->ns->prefix != nullptr &&
            xmlStrEqual(attribute->ns->prefix, BAD_CAST "dt") &&
            xmlStrEqual(attribute->name, BAD_CAST "dt"))
            return attribute;
    }
    return nullptr;
}

bool IsBinBase64(xmlNodePtr node) {
    if (node->type != XML_ELEMENT_NODE)
        return false;
    const xmlAttrPtr attribute = DataTypeAttribute(node);
    if (attribute == nullptr)
        return false;
    xmlChar* type = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
    const bool binary = type != nullptr && xmlStrEqual(type, BAD_CAST kBinBase64);
    xmlFree(type);
    return binary;
}

std::string ContentUtf8(xmlNodePtr node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

HRESULT MarkBinBase64(xmlNodePtr element) {
    xmlNsPtr ns = xmlSearchNs(element->doc, element, BAD_CAST "dt");
    if (ns == nullptr || !xmlStrEqual(ns->href, BAD_CAST kDataTypeNamespace))
        ns = xmlNewNs(element, BAD_CAST kDataTypeNamespace, BAD_CAST "dt");
    if (ns == nullptr)
        return E_FAIL;
    return xmlSetNsProp(element, ns, BAD_CAST "dt", BAD_CAST kBinBase64) != nullptr ? S_OK : E_FAIL;
}

} // namespace

HRESULT PutDataType(Tree& /*tree*/, xmlNodePtr node, const CString& typeName) {
    if (node->type != XML_ELEMENT_NODE)
        return E_FAIL;
    if (typeName == "string") {
        if (const xmlAttrPtr attribute = DataTypeAttribute(node))
            xmlRemoveProp(attribute);
        return S_OK;
    }
    if (typeName != kBinBase64)
        return E_NOTIMPL;
    // Text the element already holds must be base64 to become a binary value.
    std::vector<unsigned char> bytes;
    if (!DecodeBase64(ContentUtf8(node), bytes))
        return E_FAIL;
    return MarkBinBase64(node);
}

HRESULT GetTypedValue(xmlNodePtr node, COleVariant* value) {
    if (value == nullptr)
        return E_POINTER;
    if (!IsBinBase64(node)) {
        CString text;
        GetText(node, &text);
        *value = COleVariant(text);
        return S_OK;
    }
    std::vector<unsigned char> bytes;
    if (!DecodeBase64(ContentUtf8(node), bytes)) {
        value->Clear();
        return E_FAIL;
    }
    *value = COleVariant(bytes.data(), bytes.size());
    return S_OK;
}

HRESULT PutTypedValue(Tree& tree, xmlNodePtr node, const COleVariant& value) {
    if (IsBinBase64(node)) {
        if (value.vt == (VT_ARRAY | VT_UI1)) {
            const std::vector<BYTE>& bytes = value.GetBytes();
            return PutText(tree, node, CString(EncodeBase64(bytes.data(), bytes.size())));
        }
        std::vector<unsigned char> bytes;
        if (value.vt != VT_BSTR || !DecodeBase64(value.GetText().View(), bytes))
            return E_INVALIDARG;
        return PutText(tree, node, value.GetText());
    }
    switch (value.vt) {
    case VT_EMPTY:
        return PutText(tree, node, CString());
    case VT_BSTR:
        return PutText(tree, node, value.GetText());
    case VT_I4: {
        CString text;
        text.Format("%d", static_cast<int>(value.GetLong()));
        return PutText(tree, node, text);
    }
    default:
        return E_INVALIDARG;
    }
}

} // namespace krd::xml
