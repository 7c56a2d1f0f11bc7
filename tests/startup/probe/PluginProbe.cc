// PluginProbe.cc: a program of the family that uses each of the library's plugins once (XML,
// zip, image codecs, printers) on the files of the folder it is given, prints one line per use
// with the result or the error, and carries on whatever fails: "xml=<HRESULT> <text>",
// "zip=<result>", "jpeg=<result>", "png=<result>", "printers=<count> <dialog error>", then
// "end".
#include <krd/drawing/CImageBase.h>
#include <krd/platform/ui/PrintDialog.h>
#include <krd/platform/xml/XmlDom.h>
#include <krd/platform/zip/CZipArchive.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

void UseXml(const std::string& folder) {
    IXMLDOMDocumentPtr document;
    const HRESULT created = CreateXMLDOMDocument(&document);
    CString text = "-";
    BOOL loaded = FALSE;
    IXMLDOMElementPtr root;
    if (created == S_OK && document->load((folder + "/dach.xml").c_str(), &loaded) == S_OK &&
        document->get_documentElement(&root) == S_OK)
        root->get_text(&text);
    std::printf("xml=%08X %s\n", static_cast<unsigned>(created), text.GetString());
}

void UseZip(const std::string& folder) {
    try {
        CZipArchive archive;
        archive.Open((folder + "/archiv.zip").c_str(), CZipArchive::zipCreate);
        archive.AddNewFile((folder + "/dach.xml").c_str(), "dach.xml");
        archive.Close();
        std::printf("zip=ok\n");
    } catch (CZipException* error) {
        std::printf("zip=%s\n", error->GetErrorDescription().GetString());
        error->Delete();
    }
}

void UseImage(const char* what, const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    CImageBase image;
    CString error;
    if (image.LoadFromBuffer(bytes.data(), static_cast<int>(bytes.size()), error))
        std::printf("%s=ok %dx%d\n", what, image.GetSize().cx, image.GetSize().cy);
    else
        std::printf("%s=%s\n", what, error.GetString());
}

/// The printers and why the print dialog cannot open without one (CommDlgExtendedError).
void UsePrinters() {
    const size_t count = krd::ListPrinters().size();
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.Flags = PD_RETURNDEFAULT;
    const BOOL found = PrintDlgA(&dialog);
    std::printf("printers=%zu %04X\n", count,
                found ? 0u : static_cast<unsigned>(CommDlgExtendedError()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::string folder = argv[1];
    UseXml(folder);
    UseZip(folder);
    UseImage("jpeg", folder + "/bild.jpg");
    UseImage("png", folder + "/bild.png");
    UsePrinters();
    std::printf("end\n");
    return 0;
}
