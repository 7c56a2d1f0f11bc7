// LazyProbe.cc: a program of the family that loads the XML file named by its argument and prints
// the text of its document element; its first use of XML loads the XML library.
#include <krd/platform/xml/XmlDom.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    IXMLDOMDocumentPtr document;
    BOOL loaded = FALSE;
    if (CreateXMLDOMDocument(&document) != S_OK || document->load(argv[1], &loaded) != S_OK ||
        !loaded)
        return 1;
    IXMLDOMElementPtr root;
    CString text;
    if (document->get_documentElement(&root) != S_OK || root->get_text(&text) != S_OK)
        return 1;
    std::printf("%s\n", static_cast<const char*>(text));
    return 0;
}
