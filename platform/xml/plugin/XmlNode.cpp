// XmlNode.cpp: the node operations (text, children, insertion) and the element objects.
#include "XmlNode.h"

#include "XmlNames.h"
#include "XmlNodeList.h"
#include "XmlText.h"

#include <string>

namespace krd::xml {
namespace {

bool IsContainer(xmlNodePtr node) {
    // Only elements and the document node take children in this layer.
    return node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE;
}

bool IsDeclaration(xmlNodePtr node) {
    // The declaration is a processing instruction whose target is "xml" in any letter case.
    return node->type == XML_PI_NODE && node->name != nullptr &&
           xmlStrcasecmp(node->name, BAD_CAST "xml") == 0;
}

bool IsAncestorOrSelf(xmlNodePtr candidate, xmlNodePtr node) {
    // Walks upward from node; true when candidate is node itself or one of its ancestors, which
    // marks an insertion that would put a node inside its own subtree.
    for (xmlNodePtr walk = node; walk != nullptr; walk = walk->parent) {
        if (walk == candidate)
            return true;
    }
    return false;
}

/// Whether the child may go into the parent at all: documents hold one element and no text,
/// the declaration stands only at the document, nothing goes into a text or comment.
HRESULT CheckPlacement(xmlNodePtr parent, xmlNodePtr child) {
    if (!IsContainer(parent))
        return E_FAIL;
    switch (child->type) {
    case XML_ELEMENT_NODE:
        if (parent->type == XML_DOCUMENT_NODE) {
            // A document accepts an element only when it has no root yet or the element is that
            // root already, so moving the root within the document still passes.
            const xmlNodePtr root = xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(parent));
            if (root != nullptr && root != child)
                return E_FAIL;
        }
        return S_OK;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
        return parent->type == XML_DOCUMENT_NODE ? E_FAIL : S_OK;
    case XML_COMMENT_NODE:
        return S_OK;
    case XML_PI_NODE:
        // Other processing instructions may stand anywhere; the declaration is refused below the
        // document.
        return IsDeclaration(child) && parent->type != XML_DOCUMENT_NODE ? E_FAIL : S_OK;
    default:
        // Attributes, entity references, document types and documents cannot be inserted.
        return E_FAIL;
    }
}

void UnlinkAndKeep(Tree& tree, xmlNodePtr node) {
    // The node is not freed: node objects may still point at it, and the tree frees kept nodes
    // when it is destroyed.
    xmlUnlinkNode(node);
    tree.KeepUnlinked(node);
}

} // namespace

xmlNodePtr NodeOfSameTree(const IXMLDOMNodePtr& node, const Tree& tree) {
    // Node objects of another tree or another implementation give null, which InsertChild turns
    // into E_INVALIDARG.
    const auto* access = dynamic_cast<const NodeAccess*>(node.get());
    if (access == nullptr || access->OwnerTree().get() != &tree)
        return nullptr;
    return access->RawNode();
}

IXMLDOMNodePtr WrapNode(const std::shared_ptr<Tree>& tree, xmlNodePtr node) {
    // Each call builds a new object, so one libxml2 node may have several node objects sharing
    // node and tree.
    if (node == nullptr)
        return nullptr;
    if (node->type == XML_ELEMENT_NODE)
        return std::make_shared<ElementNode>(tree, node);
    return std::make_shared<PlainNode>(tree, node);
}

IXMLDOMElementPtr WrapElement(const std::shared_ptr<Tree>& tree, xmlNodePtr node) {
    if (node == nullptr || node->type != XML_ELEMENT_NODE)
        return nullptr;
    return std::make_shared<ElementNode>(tree, node);
}

void LinkChild(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr before) {
    // The child must already be unlinked and `before`, when given, must be a child of parent; the
    // child's doc pointer is left unchanged.
    child->parent = parent;
    if (before == nullptr) {
        child->prev = parent->last;
        child->next = nullptr;
        if (parent->last != nullptr)
            parent->last->next = child;
        else
            parent->children = child;
        parent->last = child;
        return;
    }
    // For example, with children A and B and before = B, the child gets prev A and next B, A's
    // next and B's prev point to it, and parent->last stays B.
    child->next = before;
    child->prev = before->prev;
    if (before->prev != nullptr)
        before->prev->next = child;
    else
        parent->children = child;
    before->prev = child;
}

HRESULT GetNodeType(xmlNodePtr node, DOMNodeType* type) {
    if (type == nullptr)
        return E_POINTER;
    switch (node->type) {
    case XML_ELEMENT_NODE:
        *type = NODE_ELEMENT;
        break;
    case XML_TEXT_NODE:
        *type = NODE_TEXT;
        break;
    case XML_CDATA_SECTION_NODE:
        *type = NODE_CDATA_SECTION;
        break;
    case XML_ENTITY_REF_NODE:
        *type = NODE_ENTITY_REFERENCE;
        break;
    case XML_PI_NODE:
        *type = NODE_PROCESSING_INSTRUCTION;
        break;
    case XML_COMMENT_NODE:
        *type = NODE_COMMENT;
        break;
    case XML_DOCUMENT_NODE:
        *type = NODE_DOCUMENT;
        break;
    case XML_DTD_NODE:
        *type = NODE_DOCUMENT_TYPE;
        break;
    // Other libxml2 node types still succeed, reporting NODE_INVALID.
    default:
        *type = NODE_INVALID;
        break;
    }
    return S_OK;
}

HRESULT GetText(xmlNodePtr node, CString* text) {
    if (text == nullptr)
        return E_POINTER;
    // For an element this gathers the text of all descendants; a null result becomes an empty text
    // in FromUtf8.
    xmlChar* content = xmlNodeGetContent(node);
    *text = FromUtf8(content);
    xmlFree(content);
    return S_OK;
}

HRESULT PutText(Tree& tree, xmlNodePtr node, const CString& text) {
    // The check runs on the Windows-1252 text because the control bytes it refuses are the same in
    // both encodings.
    if (!IsXmlText(text.View()))
        return E_INVALIDARG;
    return PutTextUtf8(tree, node, ToUtf8(text.View()));
}

HRESULT PutTextUtf8(Tree& tree, xmlNodePtr node, const std::string& utf8) {
    switch (node->type) {
    case XML_ELEMENT_NODE: {
        // Old children are unlinked and kept rather than freed, so their node objects stay valid;
        // an empty text leaves the element childless.
        while (node->children != nullptr)
            UnlinkAndKeep(tree, node->children);
        if (!utf8.empty())
            LinkChild(
                node,
                xmlNewDocTextLen(node->doc, BAD_CAST utf8.data(), static_cast<int>(utf8.size())),
                nullptr);
        // Only this case changes a child list; the cases below replace content in place.
        tree.ChildrenChanged();
        return S_OK;
    }
    case XML_COMMENT_NODE:
        // The rules are checked on the UTF-8 form, where "--", "-" and "?>" are the same bytes.
        if (!IsCommentText(utf8))
            return E_INVALIDARG;
        xmlNodeSetContent(node, BAD_CAST utf8.c_str());
        return S_OK;
    case XML_PI_NODE:
        if (!IsInstructionData(utf8))
            return E_INVALIDARG;
        xmlNodeSetContent(node, BAD_CAST utf8.c_str());
        return S_OK;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
        // "]]>" would end a CDATA section early.
        if (node->type == XML_CDATA_SECTION_NODE && utf8.find("]]>") != std::string::npos)
            return E_INVALIDARG;
        xmlNodeSetContent(node, BAD_CAST utf8.c_str());
        return S_OK;
    default:
        return E_FAIL;
    }
}

HRESULT GetChildNodes(const std::shared_ptr<Tree>& tree, xmlNodePtr node,
                      IXMLDOMNodeListPtr* list) {
    if (list == nullptr)
        return E_POINTER;
    *list = std::make_shared<NodeList>(tree, node);
    return S_OK;
}

HRESULT InsertChild(Tree& tree, xmlNodePtr parent, const IXMLDOMNodePtr& child,
                    const COleVariant& refChild, IXMLDOMNodePtr* result) {
    if (result != nullptr)
        *result = nullptr;
    const xmlNodePtr node = NodeOfSameTree(child, tree);
    // The new child must belong to this tree. A reference child is used only when the variant
    // holds an object; otherwise the child is appended.
    if (node == nullptr)
        return E_INVALIDARG;
    xmlNodePtr before = nullptr;
    if (refChild.vt == VT_UNKNOWN && refChild.GetNode() != nullptr) {
        before = NodeOfSameTree(refChild.GetNode(), tree);
        if (before == nullptr || before->parent != parent)
            return E_INVALIDARG;
    }
    // Placement is checked before the cycle test; both run before any pointer is changed, so a
    // refused insert leaves the tree untouched.
    if (const HRESULT placement = CheckPlacement(parent, node); FAILED(placement))
        return placement;
    if (IsAncestorOrSelf(node, parent))
        return E_FAIL;
    // Inserting a declaration links nothing and only sets the flag, yet the result still returns
    // the given child.
    if (IsDeclaration(node)) {
        // The declaration is no node of the stored tree: the save writes it.
        tree.SetWritesDeclaration(true);
    } else if (before != node) {
        // An already linked node is moved: it leaves its old parent before being linked at the new
        // place.
        if (node->parent != nullptr)
            xmlUnlinkNode(node);
        LinkChild(parent, node, before);
        tree.ChildrenChanged();
    }
    if (result != nullptr)
        *result = child;
    return S_OK;
}

HRESULT ElementNode::get_tagName(CString* name) {
    if (name == nullptr)
        return E_POINTER;
    *name = FromUtf8(QualifiedName(m_node));
    return S_OK;
}

HRESULT ElementNode::getAttribute(const CString& name, COleVariant* value) {
    if (value == nullptr)
        return E_POINTER;
    // The name is looked up in its UTF-8 qualified form; a missing attribute yields a Null variant
    // with S_FALSE.
    const xmlAttrPtr attribute = FindAttribute(m_node, ToUtf8(name.View()));
    if (attribute == nullptr) {
        *value = COleVariant::Null();
        return S_FALSE;
    }
    xmlChar* content = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
    *value = COleVariant(FromUtf8(content));
    xmlFree(content);
    return S_OK;
}

HRESULT ElementNode::setAttribute(const CString& name, const COleVariant& value) {
    // Accepts a string, a 32-bit integer written in decimal (42 becomes "42"), or an empty
    // variant, which sets an empty value; other variant types fail.
    CString text;
    if (value.vt == VT_BSTR)
        text = value.GetText();
    else if (value.vt == VT_I4)
        text.Format("%d", static_cast<int>(value.GetLong()));
    else if (value.vt != VT_EMPTY)
        return E_INVALIDARG;
    // Refuses names that are no qualified XML name, namespace declarations, and values holding
    // control characters.
    if (!IsXmlName(name.View()) || IsNamespaceDeclaration(name.View()) || !IsXmlText(text.View()))
        return E_INVALIDARG;
    return SetAttributeUtf8(m_node, ToUtf8(name.View()), ToUtf8(text.View()));
}

} // namespace krd::xml
