// LazyLibrariesTest.cpp: the libraries for XML, archives, images and drawing are loaded when the
// library first needs them, not at program start; one that cannot be loaded stops the program
// with a message that names it.
#include "support/ChildProcesses.h"
#include "support/TestEnvironment.h"

#include <krd/archive/DecompressBzip2.h>
#include <krd/platform/xml/XmlDom.h>

#include <gtest/gtest.h>

#include <link.h>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kLazyLibraries = {
    "libxml2.so", "libzip.so", "libpng16.so", "libjpeg.so",           "libtiff.so",
    "libgif.so",  "libbz2.so", "libcairo.so", "libpangocairo-1.0.so", "libfontconfig.so"};

bool IsLoaded(const std::string& library) {
    struct Search {
        const std::string* name;
        bool found = false;
    } search{&library};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name != nullptr &&
                std::string(info->dlpi_name).find("/" + *s->name) != std::string::npos)
                s->found = true;
            return 0;
        },
        &search);
    return search.found;
}

std::string WriteDocument() {
    const std::string path = krd::test::TestRoot() + "/dach.xml";
    krd::test::WriteFileBytes(path, "<?xml version=\"1.0\"?><Dach Art=\"Walm\">Ziegel</Dach>");
    return path;
}

TEST(LazyLibraries, NoneIsLoadedAtStartAndEachComesWithItsFirstUse) {
    for (const std::string& library : kLazyLibraries)
        EXPECT_FALSE(IsLoaded(library)) << library;

    IXMLDOMDocumentPtr document;
    ASSERT_EQ(CreateXMLDOMDocument(&document), S_OK);
    BOOL loaded = FALSE;
    ASSERT_EQ(document->load(WriteDocument().c_str(), &loaded), S_OK);
    ASSERT_TRUE(loaded);
    IXMLDOMElementPtr root;
    ASSERT_EQ(document->get_documentElement(&root), S_OK);
    CString text; // read and freed through the XML library's own free function
    ASSERT_EQ(root->get_text(&text), S_OK);
    EXPECT_STREQ(text, "Ziegel");
    EXPECT_TRUE(IsLoaded("libxml2.so"));
    EXPECT_FALSE(IsLoaded("libbz2.so"));

    // Not bzip2 data: the library is loaded to find that out.
    CString error;
    const char garbage[] = "nope";
    EXPECT_FALSE(DecompressBzip2(garbage, sizeof garbage,
                                 krd::test::TestRoot().c_str() + CString("/out.bin"), error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_TRUE(IsLoaded("libbz2.so"));
}

TEST(LazyLibraries, ALibraryThatCannotBeLoadedStopsTheProgramNamingIt) {
    const std::string root = krd::test::TestRoot();
    const std::string folder = krd::test::MakeTempFolder("broken-libs");
    krd::test::WriteFileBytes(folder + "/libxml2.so.2", "not a library");
    const std::string document = WriteDocument();
    const std::string command = "LD_LIBRARY_PATH=" + folder + " " + KRD_LAZY_PROBE + " " +
                                document + " 2> " + root + "/stderr.txt";
    const auto results = krd::test::RunAllAtOnce({{"/bin/sh", "-c", command}});
    EXPECT_NE(results[0], 0);
    const std::string message = krd::test::ReadFileBytes(root + "/stderr.txt");
    EXPECT_NE(message.find("cannot load libxml2.so.2"), std::string::npos) << message;

    // The same program with the real library prints the text.
    const auto working = krd::test::RunAllAtOnce(
        {{"/bin/sh", "-c",
          std::string(KRD_LAZY_PROBE) + " " + document + " > " + root + "/out.txt"}});
    EXPECT_EQ(working[0], 0);
    EXPECT_EQ(krd::test::ReadFileBytes(root + "/out.txt"), "Ziegel\n");
}

} // namespace
