// XmlTree.h: the libxml2 document behind one generation of a DOM document, and the nodes
// made for it that are not (or no longer) linked into it.
#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <vector>

namespace krd::xml {

/// Owns an xmlDoc and every node created for it. Node objects hold the tree they belong to,
/// so a node stays valid while anyone refers to it, even after the document loaded another
/// file. Nodes are never freed while the tree lives: a node taken out of the tree (by
/// put_text or a new document element) is kept until the tree ends.
class Tree {
public:
    /// Takes ownership of the document.
    explicit Tree(xmlDocPtr doc);
    ~Tree();
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    xmlDocPtr Doc() const { return m_doc; }

    /// Keeps a node that is linked nowhere (a new one, or one taken out of its parent); it is
    /// freed with the tree unless it is linked into some parent by then.
    void KeepUnlinked(xmlNodePtr node);

    /// Counts changes of child lists, so that node lists know when to look again.
    std::uint64_t Generation() const { return m_generation; }
    void ChildrenChanged() { ++m_generation; }

    /// Whether a save writes the XML declaration.
    bool WritesDeclaration() const { return m_writesDeclaration; }
    void SetWritesDeclaration(bool writes) { m_writesDeclaration = writes; }

private:
    xmlDocPtr m_doc;
    std::vector<xmlNodePtr> m_unlinked;
    std::uint64_t m_generation = 0;
    bool m_writesDeclaration = false;
};

} // namespace krd::xml
