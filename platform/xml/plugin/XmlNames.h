// XmlNames.h: qualified names, attributes and the rules for comment and instruction texts.
#pragma once

#include <krd/platform/base/WinTypes.h>

#include <libxml/tree.h>

#include <string>
#include <string_view>

namespace krd::xml {

/// "prefix:name" of an element or attribute, or just the name (UTF-8).
std::string QualifiedName(xmlNodePtr node);

/// The attribute of the element with this qualified name (UTF-8), or null.
xmlAttrPtr FindAttribute(xmlNodePtr element, std::string_view qualifiedName);

/// Sets the attribute; a prefix must be declared in the element's scope (else E_INVALIDARG).
HRESULT SetAttributeUtf8(xmlNodePtr element, const std::string& qualifiedName,
                         const std::string& value);

/// "xmlns" and "xmlns:..." are namespace declarations, not attributes one may set.
bool IsNamespaceDeclaration(std::string_view name);

/// Comments may not hold "--" nor end with "-".
bool IsCommentText(std::string_view text);

/// Processing-instruction data may not hold "?>".
bool IsInstructionData(std::string_view text);

} // namespace krd::xml
