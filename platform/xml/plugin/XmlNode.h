// XmlNode.h: the node objects of the document object model over libxml2 nodes.
#pragma once

#include <krd/platform/xml/XmlDom.h>

#include "XmlTree.h"

#include <memory>
#include <string>

namespace krd::xml {

/// What every node object of this layer tells about itself, so that operations taking
/// another node can reach its libxml2 node and check that it belongs to the same tree.
class NodeAccess {
public:
    virtual ~NodeAccess() = default;
    virtual xmlNodePtr RawNode() const = 0;
    virtual const std::shared_ptr<Tree>& OwnerTree() const = 0;
};

/// The libxml2 node behind a node object of the same tree, or null.
xmlNodePtr NodeOfSameTree(const IXMLDOMNodePtr& node, const Tree& tree);

/// A node object for a libxml2 node: an element object for elements, a plain node otherwise.
IXMLDOMNodePtr WrapNode(const std::shared_ptr<Tree>& tree, xmlNodePtr node);
IXMLDOMElementPtr WrapElement(const std::shared_ptr<Tree>& tree, xmlNodePtr node);

// The operations of IXMLDOMNode, shared by all node objects.
HRESULT GetNodeType(xmlNodePtr node, DOMNodeType* type);
HRESULT GetText(xmlNodePtr node, CString* text);
HRESULT PutText(Tree& tree, xmlNodePtr node, const CString& text);
/// PutText for a text already in UTF-8 that holds only characters XML allows.
HRESULT PutTextUtf8(Tree& tree, xmlNodePtr node, const std::string& utf8);
HRESULT GetChildNodes(const std::shared_ptr<Tree>& tree, xmlNodePtr node, IXMLDOMNodeListPtr* list);
HRESULT InsertChild(Tree& tree, xmlNodePtr parent, const IXMLDOMNodePtr& child,
                    const COleVariant& refChild, IXMLDOMNodePtr* result);
HRESULT PutDataType(Tree& tree, xmlNodePtr node, const CString& typeName);
HRESULT GetTypedValue(xmlNodePtr node, COleVariant* value);
HRESULT PutTypedValue(Tree& tree, xmlNodePtr node, const COleVariant& value);

/// Links child into parent before `before` (at the end for null). Adjacent texts are not
/// merged, so that every node object keeps its node.
void LinkChild(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr before);

/// The node object over one libxml2 node of a tree, for each of the node interfaces.
template <class Interface> class NodeBase : public Interface, public NodeAccess {
public:
    NodeBase(std::shared_ptr<Tree> tree, xmlNodePtr node) : m_tree(std::move(tree)), m_node(node) {}

    xmlNodePtr RawNode() const override { return m_node; }
    const std::shared_ptr<Tree>& OwnerTree() const override { return m_tree; }

    HRESULT get_nodeType(DOMNodeType* type) override { return GetNodeType(m_node, type); }
    HRESULT get_text(CString* text) override { return GetText(m_node, text); }
    HRESULT put_text(const CString& text) override { return PutText(*m_tree, m_node, text); }
    HRESULT get_childNodes(IXMLDOMNodeListPtr* list) override {
        return GetChildNodes(m_tree, m_node, list);
    }
    HRESULT appendChild(const IXMLDOMNodePtr& newChild, IXMLDOMNodePtr* result) override {
        return InsertChild(*m_tree, m_node, newChild, COleVariant(), result);
    }
    HRESULT insertBefore(const IXMLDOMNodePtr& newChild, const COleVariant& refChild,
                         IXMLDOMNodePtr* result) override {
        return InsertChild(*m_tree, m_node, newChild, refChild, result);
    }
    HRESULT put_dataType(const CString& typeName) override {
        return PutDataType(*m_tree, m_node, typeName);
    }
    HRESULT get_nodeTypedValue(COleVariant* value) override { return GetTypedValue(m_node, value); }
    HRESULT put_nodeTypedValue(const COleVariant& value) override {
        return PutTypedValue(*m_tree, m_node, value);
    }

protected:
    std::shared_ptr<Tree> m_tree;
    xmlNodePtr m_node;
};

/// Text, comment and processing-instruction nodes.
class PlainNode final : public NodeBase<IXMLDOMNode> {
public:
    using NodeBase::NodeBase;
};

/// Element nodes.
class ElementNode final : public NodeBase<IXMLDOMElement> {
public:
    using NodeBase::NodeBase;

    HRESULT get_tagName(CString* name) override;
    HRESULT getAttribute(const CString& name, COleVariant* value) override;
    HRESULT setAttribute(const CString& name, const COleVariant& value) override;
};

} // namespace krd::xml
