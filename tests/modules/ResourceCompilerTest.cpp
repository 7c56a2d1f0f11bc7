// ResourceCompilerTest.cpp: krd-rc refuses faulty resource sources with the place and the cause.
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

// status is the compiler's exit code, or -1 when it did not exit normally; errors is what it wrote
// to stderr.
struct Outcome {
    int status;
    std::string errors;
};

// Writes the source to test.rc and runs the compiler through the shell with stderr sent to
// errors.txt; every call overwrites the files of the call before in the same folder, so the cases
// can share one folder.
Outcome Compile(const std::string& source, const std::string& folder) {
    krd::test::WriteFileBytes(folder + "/test.rc", source);
    const std::string command = std::string(KRD_RC_PATH) + " -o " + folder + "/out.cpp " + folder +
                                "/test.rc 2> " + folder + "/errors.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            krd::test::ReadFileBytes(folder + "/errors.txt")};
}

TEST(ResourceCompiler, RefusesFaultySourcesNamingPlaceAndCause) {
    const std::string folder = krd::test::MakeTempFolder("rc");
    struct Case {
        const char* source;
        const char* message;
    } cases[] = {
        {"STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n", "test.rc:4: string 1 defined twice"},
        {"1 MENU\nBEGIN\n MENUITEM \"a\", 1\nEND\n1 MENU\nBEGIN\n MENUITEM \"b\", 2\nEND\n",
         "test.rc:5: resource 1 defined twice"},
        {"STRINGTABLE\nBEGIN\n 1 \"offen\nEND\n", "test.rc:3: unterminated string"},
        {"M MENU\nBEGIN\n MENUITEM \"a\", ID_UNBEKANNT\nEND\n", "unknown symbol ID_UNBEKANNT"},
        {"M MENU\nBEGIN\n POPUP \"leer\"\n BEGIN\n END\nEND\n", "needs at least one item"},
        {"M MENU\nBEGIN\n MENUITEM \"a\", 1, BLINKEND\nEND\n", "unknown menu option BLINKEND"},
        {"STRINGTABLE\nBEGIN\n 70000 \"zu gross\"\nEND\n", "id out of range"},
        {"B BITMAP \"fehlt.bmp\"\n", "cannot be read"},
        {"D DIALOG 0, 0, 10\nBEGIN\nEND\n", "comma expected"},
        {"X CURSOR \"a.cur\"\n", "resource type expected"},
        {"I ICON \"fehlt.ico\"\n", "fehlt.ico cannot be read"},
        {"STRINGTABLE\nBEGIN\n 1 \"\xC3\"\nEND\n", "not UTF-8"},
        {"#include \"fehlt.h\"\n", "included file fehlt.h not found"},
        {"/* offen\n", "unterminated comment"},
    };
    for (const Case& c : cases) {
        const Outcome run = Compile(c.source, folder);
        // Every faulty source must end with exit status 1; the message only has to appear
        // somewhere in the errors.
        EXPECT_EQ(run.status, 1) << c.source;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.source << "\n" << run.errors;
    }
}

TEST(ResourceCompiler, BitmapMustBeABmpFile) {
    const std::string folder = krd::test::MakeTempFolder("rc-bitmap");
    // The name ends in .bmp but the content is another format, so the check must go by the bytes.
    krd::test::WriteFileBytes(folder + "/bild.bmp",
                              "GIF89a kein BMP, aber lang genug fuer den Kopf");
    const Outcome run = Compile("B BITMAP \"bild.bmp\"\n", folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("is not a BMP file"), std::string::npos) << run.errors;
}

TEST(ResourceCompiler, IconMustBeAnIcoFileWithItsImagesInside) {
    const std::string folder = krd::test::MakeTempFolder("rc-icon");
    // u16 and u32 build little-endian fields as the ICO format has them; entry makes a 16-byte
    // directory entry for a 16 x 16, 32-bit image of the given size and offset.
    auto u16 = [](unsigned v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
    auto u32 = [&](unsigned v) { return u16(v & 0xFFFF) + u16(v >> 16); };
    auto entry = [&](unsigned bytes, unsigned offset) {
        return std::string{16, 16, 0, 0} + u16(1) + u16(32) + u32(bytes) + u32(offset);
    };
    const struct {
        std::string bytes;
        const char* message;
    } cases[] = {
        {"BM nicht ICO", "is not an ICO file"},
        {u16(0) + u16(1) + u16(0), "is not an ICO file"},
        {u16(0) + u16(1) + u16(2) + entry(4, 38), "icon directory cut short"},
        {u16(0) + u16(1) + u16(1) + entry(5, 22) + "abcd", "icon image 1 lies outside the file"},
        {u16(0) + u16(1) + u16(1) + entry(4, 0xFFFFFFF0u) + "abcd", "lies outside the file"},
    };
    // In the third case the header announces 2 images but holds one entry; in the fourth, the
    // 6-byte header and 16-byte entry put the image at offset 22, and 22 + 5 = 27 exceeds the
    // 26-byte file.
    for (const auto& c : cases) {
        krd::test::WriteFileBytes(folder + "/bild.ico", c.bytes);
        const Outcome run = Compile("I ICON \"bild.ico\"\n", folder);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
}

TEST(ResourceCompiler, SymbolsComeFromIncludedHeaders) {
    const std::string folder = krd::test::MakeTempFolder("rc-include");
    krd::test::WriteFileBytes(folder + "/ids.h",
                              "#pragma once\n#define ID_A 100\n#define ID_B (101)\n"
                              "#define MAKRO(x) x\n#ifdef UNBEKANNT\n#endif\n");
    const Outcome run = Compile("#include \"ids.h\"\nM MENU\nBEGIN\n MENUITEM \"a\", ID_A\n"
                                " MENUITEM \"b\", ID_B\nEND\n",
                                folder);
    EXPECT_EQ(run.status, 0) << run.errors;
}

} // namespace
