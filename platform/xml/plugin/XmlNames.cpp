// XmlNames.cpp: qualified names and attributes of libxml2 nodes.
#include "XmlNames.h"

#include "XmlText.h"

namespace krd::xml {
namespace {

std::string_view View(const xmlChar* text) {
    return text == nullptr ? std::string_view()
                           : std::string_view(reinterpret_cast<const char*>(text));
}

// Compares without building a string: the length must equal prefix, one colon and local name
// together, and then each part is checked in place. For example, prefix "a" and local "b" match
// only the three-character "a:b". A node with no namespace, or with a namespace that has no
// prefix, matches on its local name alone.
bool HasQualifiedName(xmlNodePtr node, std::string_view qualifiedName) {
    const std::string_view local = View(node->name);
    if (node->ns == nullptr || node->ns->prefix == nullptr)
        return local == qualifiedName;
    const std::string_view prefix = View(node->ns->prefix);
    return qualifiedName.size() == prefix.size() + 1 + local.size() &&
           qualifiedName.substr(0, prefix.size()) == prefix &&
           qualifiedName[prefix.size()] == ':' && qualifiedName.substr(prefix.size() + 1) == local;
}

} // namespace

// The prefix comes from the node's namespace, so a node in an unprefixed (default) namespace
// yields only its local name.
std::string QualifiedName(xmlNodePtr node) {
    std::string name;
    if (node->ns != nullptr && node->ns->prefix != nullptr) {
        name = View(node->ns->prefix);
        name += ':';
    }
    name += View(node->name);
    return name;
}

xmlAttrPtr FindAttribute(xmlNodePtr element, std::string_view qualifiedName) {
    // Only elements have a properties list to walk; any other node type, the document included,
    // has no attributes here.
    if (element->type != XML_ELEMENT_NODE)
        return nullptr;
    for (xmlAttrPtr attribute = element->properties; attribute != nullptr;
         attribute = attribute->next) {
        // The cast lets the same name and namespace test serve attributes and elements; only the
        // name and ns fields are read.
        if (HasQualifiedName(reinterpret_cast<xmlNodePtr>(attribute), qualifiedName))
            return attribute;
    }
    return nullptr;
}

HRESULT SetAttributeUtf8(xmlNodePtr element, const std::string& qualifiedName,
                         const std::string& value) {
    const auto* text = BAD_CAST value.c_str();
    // xmlSetNsProp and xmlNewProp take the value as plain text ("&" stays "&").
    if (xmlAttrPtr existing = FindAttribute(element, qualifiedName))
        return xmlSetNsProp(element, existing->ns, existing->name, text) != nullptr ? S_OK : E_FAIL;
    // The name is split at its first colon; a name without a colon gets an attribute in no
    // namespace.
    const size_t colon = qualifiedName.find(':');
    if (colon == std::string::npos)
        return xmlNewProp(element, BAD_CAST qualifiedName.c_str(), text) != nullptr ? S_OK : E_FAIL;
    const std::string prefix = qualifiedName.substr(0, colon);
    const std::string local = qualifiedName.substr(colon + 1);
    // The prefix is resolved through the element and its ancestors, so "x:id" with no "x" declared
    // in scope ends in E_INVALIDARG.
    const xmlNsPtr ns = xmlSearchNs(element->doc, element, BAD_CAST prefix.c_str());
    if (ns == nullptr)
        return E_INVALIDARG;
    return xmlNewNsProp(element, ns, BAD_CAST local.c_str(), text) != nullptr ? S_OK : E_FAIL;
}

bool IsNamespaceDeclaration(std::string_view name) {
    // substr clamps its count, so names shorter than six characters simply compare unequal.
    return name == "xmlns" || name.substr(0, 6) == "xmlns:";
}

bool IsCommentText(std::string_view text) {
    // For example, "a-b" and the empty text pass, while "a--b" and "a-" fail.
    return text.find("--") == std::string_view::npos && (text.empty() || text.back() != '-');
}

bool IsInstructionData(std::string_view text) {
    return text.find("?>") == std::string_view::npos;
}

} // namespace krd::xml
