// XmlTree.cpp: ownership of a libxml2 document and of its unlinked nodes.
#include "XmlTree.h"

namespace krd::xml {
namespace {

/// Marks (in the node's private pointer) the nodes the tree already keeps.
char kKeptMarker;

} // namespace

Tree::Tree(xmlDocPtr doc) : m_doc(doc) {}

Tree::~Tree() {
    // Unlinked subtrees first, while the dictionary their names may live in is still there.
    // All roots are found before any is freed: a kept node may lie inside another's subtree.
    std::vector<xmlNodePtr> roots;
    for (xmlNodePtr node : m_unlinked) {
        if (node->parent == nullptr)
            roots.push_back(node);
    }
    for (xmlNodePtr root : roots)
        xmlFreeNode(root);
    xmlFreeDoc(m_doc);
}

void Tree::KeepUnlinked(xmlNodePtr node) {
    if (node->_private == &kKeptMarker)
        return;
    node->_private = &kKeptMarker;
    m_unlinked.push_back(node);
}

} // namespace krd::xml
