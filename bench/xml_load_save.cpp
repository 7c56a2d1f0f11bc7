// xml_load_save.cpp: loading and saving a 1 MB XML file through the document object model,
// against the same work done with libxml2 directly.
#include <krd/mail/CXMLElemBase.h>

#include "BenchFiles.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace {

// folder receives the outputs of both benchmarks; file is the generated source.
struct XmlData {
    std::string folder;
    std::string file;
};

/// About 1 MB: a root with positions that have attributes, texts with umlauts and nested
/// elements, as the programs' project files look.
const XmlData& Data() {
    // The function-local static builds the file once, on the first call, and both benchmarks share
    // it. Data() is called before each timed loop, so the generation is never measured.
    static const XmlData data = [] {
        XmlData made;
        made.folder = krd::bench::FreshFolder("xml");
        made.file = made.folder + "/projekt.xml";
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Projekt Version=\"3\">\n";
        // Appends one Position per round until the text reaches 1 << 20 = 1048576 bytes. The last
        // round overshoots, so the file ends up a little over 1 MiB.
        for (int i = 0; xml.size() < (1u << 20); ++i) {
            // Each literal is split after its hex escape because the next letters ('c', 'e') are
            // hex digits and would otherwise become part of the escape.
            xml += "  <Position Nr=\"" + std::to_string(i) +
                   "\" Fl\xC3\xA4"
                   "che=\"" +
                   std::to_string(i * 1.25) + "\" Art=\"Sparren\">\n";
            xml += "    <Text>Dachfl\xC3\xA4"
                   "che " +
                   std::to_string(i) + " &amp; Gaube</Text>\n";
            xml += "    <Ma\xC3\x9F"
                   "e L=\"" +
                   std::to_string(i % 700) + "\" B=\"24\" H=\"8\"/>\n";
            xml += "  </Position>\n";
        }
        xml += "</Projekt>\n";
        krd::bench::WriteFile(made.file, xml);
        return made;
    }();
    return data;
}

// A fresh document is created, loaded and saved in every round, overwriting krd.xml each time.
void BM_XmlDom_LoadSave(benchmark::State& state) {
    const XmlData& data = Data();
    const CString source(data.file.c_str());
    const CString target((data.folder + "/krd.xml").c_str());
    for (auto _ : state) {
        IXMLDOMDocumentPtr doc;
        CreateXMLDOMDocument(&doc);
        BOOL loaded = FALSE;
        doc->load(source, &loaded);
        if (!loaded || FAILED(doc->save(target)))
            state.SkipWithError("load or save failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_XmlDom_LoadSave)->Unit(benchmark::kMillisecond);

void BM_Libxml2_LoadSave(benchmark::State& state) {
    const XmlData& data = Data();
    const std::string target = data.folder + "/libxml2.xml";
    for (auto _ : state) {
        // XML_PARSE_NONET keeps the parser from fetching anything over the network. The format
        // flag 1 makes the saved file indented.
        xmlDocPtr doc = xmlReadFile(data.file.c_str(), nullptr, XML_PARSE_NONET);
        if (doc == nullptr || xmlSaveFormatFileEnc(target.c_str(), doc, "UTF-8", 1) < 0)
            state.SkipWithError("load or save failed");
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_Libxml2_LoadSave)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
