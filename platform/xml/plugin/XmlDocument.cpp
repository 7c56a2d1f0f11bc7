// XmlDocument.cpp: the document object: creating nodes, the document element, load and save.
#include <krd/platform/xml/XmlDom.h>

#include "XmlDocument.h"
#include "XmlFileIO.h"
#include "XmlNames.h"
#include "XmlNode.h"
#include "XmlText.h"

#include <libxml/parser.h>

#include <mutex>
#include <string>

namespace krd::xml {
namespace {

// Returns null when libxml2 cannot create the document, and each caller turns that into
// E_OUTOFMEMORY.
std::shared_ptr<Tree> NewEmptyTree() {
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    return doc != nullptr ? std::make_shared<Tree>(doc) : nullptr;
}

/// The error of one load, as the document reports it afterwards.
class ParseErrorRecord final : public IXMLDOMParseError {
public:
    // Holds a copy of one load's failure; each accessor returns E_POINTER for a null out-parameter
    // instead of writing to it.
    explicit ParseErrorRecord(ParseFailure failure) : m_failure(std::move(failure)) {}

    HRESULT get_errorCode(LONG* code) override { return Give(code, m_failure.code); }
    HRESULT get_line(LONG* line) override { return Give(line, m_failure.line); }
    HRESULT get_linepos(LONG* column) override { return Give(column, m_failure.column); }
    HRESULT get_reason(CString* reason) override {
        if (reason == nullptr)
            return E_POINTER;
        *reason = m_failure.reason;
        return S_OK;
    }

private:
    static HRESULT Give(LONG* out, LONG value) {
        if (out == nullptr)
            return E_POINTER;
        *out = value;
        return S_OK;
    }

    ParseFailure m_failure;
};

// The node is the libxml2 document itself, cast to a node, so the tree's root holder doubles as
// this object's node. Text, data type and typed value cannot be set on it and fail with E_FAIL.
class DocumentNode final : public NodeBase<IXMLDOMDocument> {
public:
    explicit DocumentNode(std::shared_ptr<Tree> tree)
        : NodeBase(tree, reinterpret_cast<xmlNodePtr>(tree->Doc())) {}

    HRESULT put_text(const CString& /*text*/) override { return E_FAIL; }
    HRESULT put_dataType(const CString& /*typeName*/) override { return E_FAIL; }
    HRESULT put_nodeTypedValue(const COleVariant& /*value*/) override { return E_FAIL; }

    // The name is checked before any node is made. A name that is not an XML name gives
    // E_INVALIDARG, and the out-parameter stays null.
    HRESULT createElement(const CString& tagName, IXMLDOMElementPtr* element) override {
        if (element == nullptr)
            return E_POINTER;
        *element = nullptr;
        if (!IsXmlName(tagName.View()))
            return E_INVALIDARG;
        const xmlNodePtr node = NewElement(ToUtf8(tagName.View()));
        if (node == nullptr)
            return E_OUTOFMEMORY;
        *element = WrapElement(m_tree, node);
        return S_OK;
    }

    HRESULT createComment(const CString& data, IXMLDOMNodePtr* comment) override {
        if (comment == nullptr)
            return E_POINTER;
        *comment = nullptr;
        // The data must pass both the general text check and the comment-specific one.
        if (!IsXmlText(data.View()) || !IsCommentText(data.View()))
            return E_INVALIDARG;
        return Keep(xmlNewDocComment(Doc(), BAD_CAST ToUtf8(data.View()).c_str()), comment);
    }

    HRESULT createProcessingInstruction(const CString& target, const CString& data,
                                        IXMLDOMNodePtr* instruction) override {
        if (instruction == nullptr)
            return E_POINTER;
        *instruction = nullptr;
        // The target must be an XML name without a colon.
        if (!IsXmlName(target.View()) || target.Find(':') >= 0 || !IsXmlText(data.View()) ||
            !IsInstructionData(data.View()))
            return E_INVALIDARG;
        const std::string name = ToUtf8(target.View());
        const std::string content = ToUtf8(data.View());
        return Keep(xmlNewDocPI(Doc(), BAD_CAST name.c_str(), BAD_CAST content.c_str()),
                    instruction);
    }

    // Text nodes start empty. Comments and processing instructions go through the same checks as
    // their own create methods, with empty data. Any other node type gives E_NOTIMPL.
    HRESULT createNode(DOMNodeType type, const CString& name, const CString& namespaceURI,
                       IXMLDOMNodePtr* node) override {
        if (node == nullptr)
            return E_POINTER;
        *node = nullptr;
        switch (type) {
        case NODE_ELEMENT:
            return CreateElementNode(name, namespaceURI, node);
        case NODE_TEXT:
            return Keep(xmlNewDocText(Doc(), BAD_CAST ""), node);
        case NODE_COMMENT:
            return createComment(CString(), node);
        case NODE_PROCESSING_INSTRUCTION:
            return createProcessingInstruction(name, CString(), node);
        default:
            return E_NOTIMPL;
        }
    }

    // With no root element the result is null and S_FALSE, not an error.
    HRESULT get_documentElement(IXMLDOMElementPtr* element) override {
        if (element == nullptr)
            return E_POINTER;
        *element = WrapElement(m_tree, xmlDocGetRootElement(Doc()));
        return *element != nullptr ? S_OK : S_FALSE;
    }

    // Only an element of this document's own tree is taken. The new root is moved out of its old
    // parent first. It is then linked while the old root is still in place and passed to
    // LinkChild. Only after that is the old root unlinked and handed to KeepUnlinked.
    HRESULT putref_documentElement(const IXMLDOMElementPtr& element) override {
        const xmlNodePtr node = NodeOfSameTree(element, *m_tree);
        if (node == nullptr || node->type != XML_ELEMENT_NODE)
            return E_INVALIDARG;
        const xmlNodePtr old = xmlDocGetRootElement(Doc());
        if (old == node)
            return S_OK;
        if (node->parent != nullptr)
            xmlUnlinkNode(node);
        LinkChild(m_node, node, old);
        if (old != nullptr) {
            xmlUnlinkNode(old);
            m_tree->KeepUnlinked(old);
        }
        m_tree->ChildrenChanged();
        return S_OK;
    }

    // A failed parse still replaces the tree, with an empty one, and replaces the parse error too.
    // The result is then S_FALSE and *successful stays FALSE. Only loaded trees are set to write
    // the declaration; a tree from CreateDocument is not.
    HRESULT load(const CString& path, BOOL* successful) override {
        if (successful != nullptr)
            *successful = FALSE;
        ParseFailure failure;
        xmlDocPtr doc = ParseXmlFile(path, failure);
        std::shared_ptr<Tree> tree = doc != nullptr ? std::make_shared<Tree>(doc) : NewEmptyTree();
        if (tree == nullptr)
            return E_OUTOFMEMORY;
        // Earlier node objects keep the tree they belong to; the document moves on.
        tree->SetWritesDeclaration(true);
        m_tree = std::move(tree);
        m_node = reinterpret_cast<xmlNodePtr>(m_tree->Doc());
        m_parseError = std::make_shared<ParseErrorRecord>(failure);
        if (doc == nullptr)
            return S_FALSE;
        if (successful != nullptr)
            *successful = TRUE;
        return S_OK;
    }

    HRESULT save(const CString& path) override {
        return SaveXmlFile(Doc(), m_tree->WritesDeclaration(), path);
    }

    HRESULT get_parseError(IXMLDOMParseErrorPtr* error) override {
        if (error == nullptr)
            return E_POINTER;
        *error = m_parseError;
        return S_OK;
    }

private:
    xmlDocPtr Doc() const { return m_tree->Doc(); }

    // Each new element is passed to KeepUnlinked right away, before it has any parent.
    xmlNodePtr NewElement(const std::string& utf8Name) {
        const xmlNodePtr node = xmlNewDocNode(Doc(), nullptr, BAD_CAST utf8Name.c_str(), nullptr);
        if (node != nullptr)
            m_tree->KeepUnlinked(node);
        return node;
    }

    // A null node from libxml2 gives E_OUTOFMEMORY. Otherwise the node goes to KeepUnlinked and is
    // then wrapped.
    HRESULT Keep(xmlNodePtr created, IXMLDOMNodePtr* node) {
        if (created == nullptr)
            return E_OUTOFMEMORY;
        m_tree->KeepUnlinked(created);
        *node = WrapNode(m_tree, created);
        return S_OK;
    }

    // Without a namespace, the whole name, prefix included, becomes the element's name. With one,
    // "a:b" is split into prefix "a" and name "b", and the namespace is declared on the element
    // itself. If that declaration fails, the result is E_FAIL and *node stays null.
    HRESULT CreateElementNode(const CString& name, const CString& namespaceURI,
                              IXMLDOMNodePtr* node) {
        if (!IsXmlName(name.View()) || !IsXmlText(namespaceURI.View()))
            return E_INVALIDARG;
        const std::string qualified = ToUtf8(name.View());
        if (namespaceURI.IsEmpty()) {
            const xmlNodePtr element = NewElement(qualified);
            *node = WrapNode(m_tree, element);
            return element != nullptr ? S_OK : E_OUTOFMEMORY;
        }
        const size_t colon = qualified.find(':');
        const std::string prefix =
            colon == std::string::npos ? std::string() : qualified.substr(0, colon);
        const xmlNodePtr element =
            NewElement(colon == std::string::npos ? qualified : qualified.substr(colon + 1));
        if (element == nullptr)
            return E_OUTOFMEMORY;
        const std::string uri = ToUtf8(namespaceURI.View());
        const xmlNsPtr ns = xmlNewNs(element, BAD_CAST uri.c_str(),
                                     prefix.empty() ? nullptr : BAD_CAST prefix.c_str());
        if (ns == nullptr)
            return E_FAIL;
        xmlSetNs(element, ns);
        *node = WrapNode(m_tree, element);
        return S_OK;
    }

    // Before any load this holds an empty failure, so get_parseError always has a record to
    // return.
    IXMLDOMParseErrorPtr m_parseError = std::make_shared<ParseErrorRecord>(ParseFailure());
};

} // namespace

// call_once lets concurrent first calls set up libxml2 exactly once before any tree is made.
HRESULT CreateDocument(IXMLDOMDocumentPtr* document) {
    if (document == nullptr)
        return E_POINTER;
    *document = nullptr;
    // libxml2 must be set up once before any thread uses it.
    static std::once_flag parserReady;
    std::call_once(parserReady, [] { xmlInitParser(); });
    std::shared_ptr<Tree> tree = NewEmptyTree();
    if (tree == nullptr)
        return E_OUTOFMEMORY;
    *document = std::make_shared<DocumentNode>(std::move(tree));
    return S_OK;
}

} // namespace krd::xml
