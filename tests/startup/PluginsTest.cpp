// PluginsTest.cpp: the library's plugins for XML, zip archives, image codecs and printers: nothing
// of them is loaded at the program's start, each comes with its first use, a missing or broken one
// is an error at the call and the program goes on, and the libraries name what they need.
#include "support/ChildProcesses.h"
#include "support/TestEnvironment.h"

#include <krd/platform/ui/GdiPlusImage.h>
#include <krd/platform/ui/PrintDialog.h>
#include <krd/platform/xml/XmlDom.h>
#include <krd/platform/zip/CZipArchive.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <link.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// The plugins and the outside libraries each brings.
const std::map<std::string, std::vector<std::string>> kPluginLibraries = {
    {"libkrd-xml.so", {"libxml2.so"}},
    {"libkrd-zip.so", {"libzip.so"}},
    {"libkrd-codecs.so", {"libjpeg.so", "libtiff.so", "libgif.so"}},
    {"libkrd-print.so", {"libcups.so"}},
};

// Walks all loaded objects with dl_iterate_phdr; returning 0 keeps the walk going. A name matches
// when /name occurs in the path, so libzip.so also matches a versioned file such as libzip.so.5.
bool IsMapped(const std::string& library) {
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

/// Which of the plugins (with their libraries) are mapped, as "name" entries.
std::set<std::string> MappedPluginParts() {
    std::set<std::string> mapped;
    // Each plugin and each of its libraries is checked on its own, so a library mapped without its
    // plugin still shows up.
    for (const auto& [plugin, libraries] : kPluginLibraries) {
        if (IsMapped(plugin))
            mapped.insert(plugin);
        for (const std::string& library : libraries) {
            if (IsMapped(library))
                mapped.insert(library);
        }
    }
    return mapped;
}

// Builds the set a test expects after using these plugins; at throws for a name missing from the
// table, so a mistyped plugin fails the test.
std::set<std::string> PartsOf(std::initializer_list<const char*> plugins) {
    std::set<std::string> parts;
    for (const char* plugin : plugins) {
        parts.insert(plugin);
        for (const std::string& library : kPluginLibraries.at(plugin))
            parts.insert(library);
    }
    return parts;
}

// Widens each byte to one char16_t without conversion.
std::u16string Wide(const std::string& path) {
    return std::u16string(path.begin(), path.end());
}

CLSID EncoderFor(const char16_t* mime) {
    UINT count = 0, size = 0;
    // A two-step query: first the count and byte size, then the list itself. The encoder whose
    // MIME type matches gives its CLSID.
    Gdiplus::GetImageEncodersSize(&count, &size);
    std::vector<Gdiplus::ImageCodecInfo> encoders(count);
    Gdiplus::GetImageEncoders(count, size, encoders.data());
    for (const auto& encoder : encoders) {
        if (std::u16string(encoder.MimeType) == mime)
            return encoder.Clsid;
    }
    // A missing encoder fails the test, and a zero CLSID is returned so the caller can go on.
    ADD_FAILURE() << "no encoder";
    return CLSID{};
}

/// Writes a small picture in the format of the encoder to the file.
Gdiplus::Status SavePicture(const std::string& path, const char16_t* mime) {
    // 4 by 3 pixels, the size the probe reports back as ok 4x3.
    Gdiplus::Bitmap bitmap(4, 3, Gdiplus::PixelFormat24bppRGB);
    const CLSID encoder = EncoderFor(mime);
    return bitmap.Save(Wide(path).c_str(), &encoder, nullptr);
}

/// The files the plugin probe uses: a document, a JPEG and a PNG picture.
std::string ProbeFiles() {
    const std::string folder = krd::test::MakeTempFolder("probe-files");
    krd::test::WriteFileBytes(folder + "/dach.xml", "<Dach Art=\"Walm\">Ziegel</Dach>");
    // The JPEG is written in the test process, where the codec plugin is present, so the probe
    // reads it with whatever plugins its case sets up.
    EXPECT_EQ(SavePicture(folder + "/bild.jpg", u"image/jpeg"), Gdiplus::Ok);
    EXPECT_EQ(SavePicture(folder + "/bild.png", u"image/png"), Gdiplus::Ok);
    return folder;
}

/// Runs the plugin probe from a program folder holding it and a copy of the library (so the
/// plugin folder is looked for beside that copy); the probe's output lines by their key.
std::map<std::string, std::string> RunProbe(const std::string& programFolder,
                                            const std::string& files, int& exitCode) {
    const std::string output = krd::test::TestRoot() + "/probe-output.txt";
    // Paths are single-quoted for the shell; the output goes to one fixed file, which is read back
    // after the child ends.
    const std::string command = "'" + programFolder + "/probe' '" + files + "' > '" + output + "'";
    // RunAllAtOnce returns one exit code per command, so the single command's code is at index 0.
    exitCode = krd::test::RunAllAtOnce({{"/bin/sh", "-c", command}})[0];
    std::map<std::string, std::string> lines;
    std::istringstream text(krd::test::ReadFileBytes(output));
    for (std::string line; std::getline(text, line);) {
        // Each line splits at its first =; a line without one maps to an empty value. So zip=ok
        // becomes zip with ok, and a bare end becomes end with empty text.
        const size_t equals = line.find('=');
        lines[line.substr(0, equals)] = equals == std::string::npos ? "" : line.substr(equals + 1);
    }
    return lines;
}

std::string ProgramFolder(const std::string& name) {
    const std::string folder = krd::test::MakeTempFolder(name);
    // The copy is named libkrd.so.1, the name the plugins list as NEEDED, and it sits in a fresh
    // folder so the plugin folder is looked for beside it and not beside the real plugins.
    fs::copy_file(KRD_PLUGIN_PROBE, folder + "/probe");
    fs::copy_file(KRD_LIBRARY_FILE, folder + "/libkrd.so.1");
    return folder;
}

/// The NEEDED entries of a shared object, as readelf lists them.
std::vector<std::string> NeededLibraries(const std::string& file) {
    std::vector<std::string> needed;
    // If readelf cannot be started, the empty list makes the caller's ASSERT fail.
    FILE* listing = ::popen(("readelf -d '" + file + "'").c_str(), "r");
    if (listing == nullptr)
        return needed;
    char line[512];
    while (std::fgets(line, sizeof line, listing) != nullptr) {
        const std::string text = line;
        const size_t open = text.find("Shared library: [");
        // Only lines with both (NEEDED) and the Shared library: [ marker count. 17 is the marker's
        // length, so the name runs from there to the closing bracket, for example libxml2.so.2.
        if (text.find("(NEEDED)") != std::string::npos && open != std::string::npos)
            needed.push_back(text.substr(open + 17, text.find(']', open) - open - 17));
    }
    ::pclose(listing);
    return needed;
}

bool Needs(const std::vector<std::string>& needed, const std::string& prefix) {
    for (const std::string& library : needed) {
        // rfind at position 0 is a prefix test, so libicu matches any ICU library and libzip.so
        // matches a versioned one.
        if (library.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

TEST(Plugins, NoneIsMappedAtStartAndEachComesWithItsFirstUse) {
    // Nothing of any plugin may be mapped before its first use, and each later step adds exactly
    // its plugin and that plugin's libraries.
    EXPECT_EQ(MappedPluginParts(), std::set<std::string>());

    IXMLDOMDocumentPtr document;
    ASSERT_EQ(CreateXMLDOMDocument(&document), S_OK);
    EXPECT_EQ(MappedPluginParts(), PartsOf({"libkrd-xml.so"}));

    const std::string folder = krd::test::MakeTempFolder("first-use");
    {
        CZipArchive archive;
        // Creating and closing an archive is enough to bring in the zip plugin.
        ASSERT_TRUE(archive.Open((folder + "/a.zip").c_str(), CZipArchive::zipCreate));
        archive.Close();
    }
    EXPECT_EQ(MappedPluginParts(), PartsOf({"libkrd-xml.so", "libkrd-zip.so"}));

    // BMP and PNG are the library's own; the other formats come with the codec plugin.
    ASSERT_EQ(SavePicture(folder + "/a.png", u"image/png"), Gdiplus::Ok);
    ASSERT_EQ(SavePicture(folder + "/a.bmp", u"image/bmp"), Gdiplus::Ok);
    // Saving PNG and BMP maps nothing new; the JPEG save after it brings in the codec plugin and
    // its three libraries.
    EXPECT_EQ(MappedPluginParts(), PartsOf({"libkrd-xml.so", "libkrd-zip.so"}));
    ASSERT_EQ(SavePicture(folder + "/a.jpg", u"image/jpeg"), Gdiplus::Ok);
    EXPECT_EQ(MappedPluginParts(), PartsOf({"libkrd-xml.so", "libkrd-zip.so", "libkrd-codecs.so"}));

    // Listing printers is the first use of the print plugin.
    krd::ListPrinters();
    EXPECT_EQ(MappedPluginParts(),
              PartsOf({"libkrd-xml.so", "libkrd-zip.so", "libkrd-codecs.so", "libkrd-print.so"}));
}

TEST(Plugins, MissingOrBrokenPluginIsAnErrorAtTheCallAndTheProgramGoesOn) {
    const std::string files = ProbeFiles();
    struct Case {
        const char* what;
        std::map<std::string, std::string> plugins; // file name -> what to put there
        const char* reason;                         // in every error text
        const char* printers; // no printers, and why the print dialog cannot open
    };
    const Case cases[] = {
        // Without the print module the machine has no printers (PDERR_NODEFAULTPRN); a broken
        // one is a fault of its own (PDERR_LOADDRVFAILURE).
        {"no plugin folder", {}, "kann nicht geladen werden", "0 1008"},
        {"files that are no libraries",
         {{"libkrd-xml.so", "garbage"},
          {"libkrd-zip.so", "garbage"},
          {"libkrd-codecs.so", "garbage"},
          {"libkrd-print.so", "garbage"}},
         "kann nicht geladen werden",
         "0 1004"},
        {"plugins of another interface",
         {{"libkrd-xml.so", "libkrd-zip.so"},
          {"libkrd-zip.so", "libkrd-codecs.so"},
          {"libkrd-codecs.so", "libkrd-xml.so"},
          {"libkrd-print.so", "libkrd-zip.so"}},
         "passt nicht zu dieser Version",
         "0 1004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh program folder, removed at the end of the loop, so the next case
        // starts from its own layout.
        const std::string program = ProgramFolder("program");
        // The plugin folder is made only when the case puts files there, so the first case tests a
        // folder that does not exist.
        if (!c.plugins.empty())
            fs::create_directory(program + "/krd-plugins");
        for (const auto& [name, content] : c.plugins) {
            if (content == "garbage")
                krd::test::WriteFileBytes(program + "/krd-plugins/" + name, "no library\n");
            else
                fs::copy_file(std::string(KRD_PLUGIN_FOLDER) + "/" + content,
                              program + "/krd-plugins/" + name);
        }
        int exitCode = -1;
        const auto lines = RunProbe(program, files, exitCode);
        // Exit code 0 and the end line show the probe went through every use despite the errors.
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(lines.count("end"), 1u);
        EXPECT_EQ(lines.at("xml"), "80040154 -"); // REGDB_E_CLASSNOTREG
        // The zip and JPEG errors must each name the plugin that failed and the case's reason.
        for (const auto& [use, module] :
             {std::pair{"zip", "libkrd-zip.so"}, std::pair{"jpeg", "libkrd-codecs.so"}}) {
            const std::string& error = lines.at(use);
            EXPECT_NE(error.find(module), std::string::npos) << use << ": " << error;
            EXPECT_NE(error.find(c.reason), std::string::npos) << use << ": " << error;
        }
        EXPECT_EQ(lines.at("png"), "ok 4x3"); // needs no plugin
        EXPECT_EQ(lines.at("printers"), c.printers);
        fs::remove_all(program);
    }
}

TEST(Plugins, AProgramFolderThatLinksTheLibraryFindsThePluginsBesideItsRealFile) {
    const std::string files = ProbeFiles();
    const std::string program = krd::test::MakeTempFolder("linked");
    fs::copy_file(KRD_PLUGIN_PROBE, program + "/probe");
    // The library is a symbolic link into the build; the probe finds the real plugins only if the
    // plugin folder is looked for beside the link's target, not beside the link.
    fs::create_symlink(KRD_LIBRARY_FILE, program + "/libkrd.so.1");
    int exitCode = -1;
    const auto lines = RunProbe(program, files, exitCode);
    EXPECT_EQ(exitCode, 0);
    // 00000000 is S_OK, followed by the document's text.
    EXPECT_EQ(lines.at("xml"), "00000000 Ziegel");
    EXPECT_EQ(lines.at("zip"), "ok");
    EXPECT_EQ(lines.at("jpeg"), "ok 4x3");
    EXPECT_EQ(lines.at("png"), "ok 4x3");
}

TEST(Plugins, LibraryAndPluginsNeedWhatTheyUse) {
    const std::string plugins = KRD_PLUGIN_FOLDER;
    struct Case {
        std::string file;
        std::vector<std::string> needs;
        std::vector<std::string> needsNot;
    };
    // These libraries are reached only through plugins, and the main library must list none of
    // them.
    const std::vector<std::string> optional = {
        "libxml2.so", "libzip.so", "libjpeg.so", "libtiff.so", "libgif.so", "libicu", "libcups.so"};
    // The main library must list drawing, database, PNG, bzip2 and clipping itself, and each
    // plugin must list its own libraries but not those of the other plugins.
    const Case cases[] = {
        {KRD_LIBRARY_FILE,
         {"libsqlite3.so", "libcairo.so", "libpangocairo-1.0.so", "libpng16.so", "libbz2.so",
          "libpolyclipping.so"},
         optional},
        {plugins + "/libkrd-xml.so",
         {"libkrd.so.1", "libxml2.so"},
         {"libzip.so", "libjpeg.so", "libtiff.so", "libgif.so", "libsqlite3.so"}},
        {plugins + "/libkrd-zip.so",
         {"libkrd.so.1", "libzip.so"},
         {"libxml2.so", "libjpeg.so", "libtiff.so", "libgif.so", "libsqlite3.so"}},
        {plugins + "/libkrd-codecs.so",
         {"libjpeg.so", "libtiff.so", "libgif.so"},
         {"libxml2.so", "libzip.so", "libsqlite3.so", "libcairo.so"}},
        {plugins + "/libkrd-print.so",
         {"libcups.so"},
         {"libxml2.so", "libzip.so", "libjpeg.so", "libtiff.so", "libsqlite3.so"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> needed = NeededLibraries(c.file);
        // An empty list means readelf failed or the file is missing, and it would let every
        // needsNot check pass without checking anything.
        ASSERT_FALSE(needed.empty()) << c.file;
        for (const std::string& library : c.needs)
            EXPECT_TRUE(Needs(needed, library)) << c.file << " needs " << library;
        for (const std::string& library : c.needsNot)
            EXPECT_FALSE(Needs(needed, library)) << c.file << " does not need " << library;
    }
}

} // namespace
