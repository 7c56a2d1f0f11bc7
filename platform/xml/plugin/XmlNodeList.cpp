// XmlNodeList.cpp: indexed access to the children of a node.
#include "XmlNodeList.h"

#include "XmlNode.h"

#include <limits>

namespace krd::xml {

NodeList::NodeList(std::shared_ptr<Tree> tree, xmlNodePtr parent)
    : m_tree(std::move(tree)), m_parent(parent) {}

void NodeList::Refresh() {
    // The array is rebuilt only when it was never filled or the tree's generation differs from the
    // one recorded at the last fill.
    if (m_filled && m_generation == m_tree->Generation())
        return;
    m_children.clear();
    for (xmlNodePtr child = m_parent->children; child != nullptr; child = child->next)
        m_children.push_back(child);
    m_generation = m_tree->Generation();
    m_filled = true;
}

HRESULT NodeList::get_item(LONG index, IXMLDOMNodePtr* item) {
    if (item == nullptr)
        return E_POINTER;
    Refresh();
    // A negative or too large index is no error: the item is null and the result S_FALSE.
    if (index < 0 || static_cast<size_t>(index) >= m_children.size()) {
        *item = nullptr;
        return S_FALSE;
    }
    *item = WrapNode(m_tree, m_children[static_cast<size_t>(index)]);
    return S_OK;
}

HRESULT NodeList::get_length(LONG* length) {
    if (length == nullptr)
        return E_POINTER;
    // The cached array is used only while current; otherwise children are counted without filling
    // the cache.
    if (m_filled && m_generation == m_tree->Generation()) {
        *length = static_cast<LONG>(m_children.size());
        return S_OK;
    }
    // Counting needs no array; many lists are only asked for their length.
    size_t count = 0;
    for (xmlNodePtr child = m_parent->children; child != nullptr; child = child->next)
        ++count;
    *length = static_cast<LONG>(std::min<size_t>(count, std::numeric_limits<LONG>::max()));
    return S_OK;
}

} // namespace krd::xml
