// XmlNodeList.h: the live list of the child nodes of a node.
#pragma once

#include <krd/platform/xml/XmlDom.h>

#include "XmlTree.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace krd::xml {

/// The children of a node. The list follows changes of the tree: it keeps the children in an
/// array for indexed access and reads them again when the tree's child lists have changed.
class NodeList final : public IXMLDOMNodeList {
public:
    NodeList(std::shared_ptr<Tree> tree, xmlNodePtr parent);

    HRESULT get_item(LONG index, IXMLDOMNodePtr* item) override;
    HRESULT get_length(LONG* length) override;

private:
    void Refresh();

    std::shared_ptr<Tree> m_tree;
    xmlNodePtr m_parent;
    std::vector<xmlNodePtr> m_children;
    std::uint64_t m_generation = 0;
    bool m_filled = false;
};

} // namespace krd::xml
