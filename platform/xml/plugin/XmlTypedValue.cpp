// XmlTypedValue.cpp: the data type of an element (its dt:dt attribute) and its typed value.
#include "XmlNode.h"

#include "XmlDataTypes.h"
#include "XmlText.h"

#include <string>

namespace krd::xml {
namespace {

// The data type is stored in the attribute dt:dt. Our documents declare the prefix with this
// namespace; on reading, the attribute counts under the prefix "dt" whatever namespace the
// writer bound it to, so that files typed by other writers read as typed too.
constexpr char kDataTypeNamespace[] = "urn:schemas-korvalis:datatypes";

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

std::string ContentUtf8(xmlNodePtr node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

/// The data type of an element; null for untyped elements and for type names we do not know,
/// whose values are their texts.
const DataType* DataTypeOf(xmlNodePtr node) {
    if (node->type != XML_ELEMENT_NODE)
        return nullptr;
    const xmlAttrPtr attribute = DataTypeAttribute(node);
    if (attribute == nullptr)
        return nullptr;
    return FindDataType(ContentUtf8(reinterpret_cast<xmlNodePtr>(attribute)));
}

HRESULT MarkDataType(xmlNodePtr element, const char* typeName) {
    xmlNsPtr ns = xmlSearchNs(element->doc, element, BAD_CAST "dt");
    if (ns == nullptr || !xmlStrEqual(ns->href, BAD_CAST kDataTypeNamespace))
        ns = xmlNewNs(element, BAD_CAST kDataTypeNamespace, BAD_CAST "dt");
    if (ns == nullptr)
        return E_FAIL;
    return xmlSetNsProp(element, ns, BAD_CAST "dt", BAD_CAST typeName) != nullptr ? S_OK : E_FAIL;
}

} // namespace

HRESULT PutDataType(Tree& /*tree*/, xmlNodePtr node, const CString& typeName) {
    if (node->type != XML_ELEMENT_NODE)
        return E_FAIL;
    const DataType* type = FindDataType(typeName.View());
    if (type == nullptr)
        return E_INVALIDARG;
    // "string" is what an untyped element is.
    if (type->form == TypeForm::Text && type->variant == VT_BSTR &&
        std::string_view(type->name) == "string") {
        if (const xmlAttrPtr attribute = DataTypeAttribute(node))
            xmlRemoveProp(attribute);
        return S_OK;
    }
    // Text the element already holds must be of the type.
    COleVariant value;
    if (!TextToValue(*type, ContentUtf8(node), value))
        return E_FAIL;
    return MarkDataType(node, type->name);
}

HRESULT GetTypedValue(xmlNodePtr node, COleVariant* value) {
    if (value == nullptr)
        return E_POINTER;
    const DataType* type = DataTypeOf(node);
    if (type == nullptr) {
        CString text;
        GetText(node, &text);
        *value = COleVariant(text);
        return S_OK;
    }
    if (!TextToValue(*type, ContentUtf8(node), *value)) {
        value->Clear();
        return E_FAIL;
    }
    return value->vt == VT_NULL ? S_FALSE : S_OK;
}

HRESULT PutTypedValue(Tree& tree, xmlNodePtr node, const COleVariant& value) {
    const DataType* type = DataTypeOf(node);
    std::string text;
    if (type != nullptr ? !ValueToText(*type, value, text) : !UntypedText(value, text))
        return E_INVALIDARG;
    return PutTextUtf8(tree, node, text);
}

} // namespace krd::xml
