// ResourceFunctionsTest.cpp: finding and reading compiled resources, alike for a module loaded
// with its code and one loaded as a data file.
#include "ModuleTestSupport.h"
#include "TestModuleIds.h"
#include "support/ResourceData.h"

#include <krd/platform/base.h>
#include <krd/platform/system/Modules.h>
#include <krd/platform/system/Resources.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using krd::test::TestModulePath;

/// Each test runs once on the module loaded with its code and once on its data-file load.
class Resources : public ::testing::TestWithParam<bool> {
protected:
    // true loads the module as a data file only, false loads it with its code; every test must
    // give the same results on both.
    void SetUp() override {
        m_module = GetParam()
                       ? LoadLibraryExA(TestModulePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)
                       : LoadLibraryA(TestModulePath().c_str());
        ASSERT_NE(m_module, nullptr) << GetLastError();
    }
    void TearDown() override { FreeLibrary(m_module); }

    // Copies the resource's bytes; the resource must come from m_module, since one from another
    // module is refused.
    std::string Bytes(HRSRC resource) const {
        const void* data = LockResource(LoadResource(m_module, resource));
        return std::string(static_cast<const char*>(data), SizeofResource(m_module, resource));
    }

    HINSTANCE m_module = nullptr;
};

// LoadStringA returns the byte count without the NUL, in the system code page; the umlaut text is
// split into two literals so that the e after \xDF does not become part of the hex escape.
TEST_P(Resources, LoadStringGivesTheSystemCodePageText) {
    struct Case {
        UINT id;
        const char* text;
    } cases[] = {
        {IDS_FIRST, "Erster"},
        {IDS_UMLAUTS, "Gr\xF6\xDF"
                      "e \xE4ndern: \xDF"},
        {IDS_ESCAPES, "Zeile 1\nZeile 2\t\"zitiert\" \\"},
        {IDS_LAST_OF_BLOCK, "Ende des ersten Blocks"},
        {IDS_FIRST_OF_BLOCK, "Anfang des zweiten Blocks"},
        {IDS_FOREIGN, "\x80 und ?"}, // the euro sign is in the code page, omega is not
        {IDS_FAR, "weit weg"},
    };
    for (const Case& c : cases) {
        char buffer[100];
        EXPECT_EQ(LoadStringA(m_module, c.id, buffer, sizeof buffer),
                  static_cast<int>(std::strlen(c.text)))
            << c.id;
        EXPECT_STREQ(buffer, c.text) << c.id;
        CString text;
        // The CString overload with a module gives the same text.
        EXPECT_TRUE(text.LoadString(m_module, c.id));
        EXPECT_EQ(text, c.text);
    }
}

TEST_P(Resources, LoadStringOfMissingEmptyAndCutStrings) {
    char buffer[8] = "xxxxxxx";
    // An empty string returns 0 and empties the buffer, while CString still counts it as loaded
    // below.
    EXPECT_EQ(LoadStringA(m_module, IDS_EMPTY, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    SetLastError(0);
    // 999 lies in block 999 / 16 + 1 = 63, which the module does not have.
    EXPECT_EQ(LoadStringA(m_module, 999, buffer, sizeof buffer), 0) << "no block 63";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    // A buffer of 4 takes 3 characters and the NUL, and 3 is returned.
    EXPECT_EQ(LoadStringA(m_module, IDS_FIRST, buffer, 4), 3);
    EXPECT_STREQ(buffer, "Ers");
    EXPECT_EQ(LoadStringA(m_module, IDS_FIRST, buffer, 0), 0);

    CString text("vorher");
    // A failed load leaves the CString as it was; a load of the empty string succeeds and empties
    // it.
    EXPECT_FALSE(text.LoadString(m_module, 999));
    EXPECT_EQ(text, "vorher");
    EXPECT_TRUE(text.LoadString(m_module, IDS_EMPTY));
    EXPECT_EQ(text, "");
}

TEST_P(Resources, StringBlocksHaveTheStringTableLayout) {
    // Block 1 holds the ids 0 to 15: for each a length and that many UTF-16 units.
    const HRSRC block = FindResourceA(m_module, MAKEINTRESOURCEA(IDS_FIRST / 16 + 1), RT_STRING);
    ASSERT_NE(block, nullptr);
    const std::string bytes = Bytes(block);
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\0\0\x06\0", 4)) << "id 0 is empty, id 1 has 6";
    EXPECT_EQ(bytes.substr(4, 12), std::string("E\0r\0s\0t\0e\0r\0", 12));
    const HRSRC second = FindResourceA(m_module, MAKEINTRESOURCEA(2), RT_STRING);
    ASSERT_NE(second, nullptr);
    // 16 length words make 32 bytes, and the texts of ids 16 to 18 have 25, 7 and 11 units of 2
    // bytes: 32 + 86 = 118.
    EXPECT_EQ(SizeofResource(m_module, second), 16u * 2 + 2 * (25 + 7 + 11))
        << "ids 16 to 18 with their texts, 13 empty entries";
}

// Names match without regard to case and may be written as "#number"; a number does not find a
// resource that has a name, and a type given as a string finds nothing.
TEST_P(Resources, FindResourceByNumberNameAndType) {
    struct Case {
        const char* what;
        LPCSTR name;
        LPCSTR type;
        DWORD error; // 0: found
    } cases[] = {
        {"menu by name, other case", "idr_test_menu", RT_MENU, 0},
        {"dialog by number", MAKEINTRESOURCEA(IDD_TEST), RT_DIALOG, 0},
        {"toolbar by #number", "#300", RT_TOOLBAR, 0},
        {"bitmap", MAKEINTRESOURCEA(IDR_TOOLBAR), RT_BITMAP, 0},
        {"accelerators", "TESTACCEL", RT_ACCELERATOR, 0},
        {"number where a name is", MAKEINTRESOURCEA(1), RT_MENU, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"missing name", "NOPE", RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"type not in the module", MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(3),
         ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"type given by name", "X", "CUSTOM", ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        const HRSRC found = FindResourceA(m_module, c.name, c.type);
        if (c.error == 0) {
            EXPECT_NE(found, nullptr) << c.what;
            // A found resource must also have data.
            EXPECT_GT(SizeofResource(m_module, found), 0u) << c.what;
        } else {
            EXPECT_EQ(found, nullptr) << c.what;
            EXPECT_EQ(GetLastError(), c.error) << c.what;
        }
    }
}

TEST_P(Resources, ResourceOfAnotherModuleIsRefused) {
    // The block handle is valid for m_module only: with libkrd's handle LoadResource fails and the
    // size is 0.
    const HRSRC block = FindResourceA(m_module, MAKEINTRESOURCEA(1), RT_STRING);
    ASSERT_NE(block, nullptr);
    const HINSTANCE library = GetModuleHandleA("libkrd");
    EXPECT_EQ(LoadResource(library, block), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(SizeofResource(library, block), 0u);
}

// The raw bytes of each type are compared with their exact layout; the accelerator name is given
// in another case than in the find test.
TEST_P(Resources, ToolbarBitmapAndAcceleratorData) {
    // toolbar: version 1, 16 x 15 pixels, three entries (0 = separator)
    EXPECT_EQ(Bytes(FindResourceA(m_module, MAKEINTRESOURCEA(IDR_TOOLBAR), RT_TOOLBAR)),
              std::string("\1\0\x10\0\x0F\0\3\0\x64\0\0\0\x65\0", 14));
    // bitmap: the .bmp file without its 14-byte file header, starting with the 40-byte header
    const std::string bitmap =
        Bytes(FindResourceA(m_module, MAKEINTRESOURCEA(IDR_TOOLBAR), RT_BITMAP));
    EXPECT_EQ(bitmap.size(), 40u + 2 * 8);
    EXPECT_EQ(bitmap.substr(0, 8), std::string("\x28\0\0\0\2\0\0\0", 8));
    // accelerators: flags, key, command, padding; the last entry is marked with 0x80
    EXPECT_EQ(Bytes(FindResourceA(m_module, "TestAccel", RT_ACCELERATOR)),
              std::string("\x09\0N\0\x64\0\0\0"
                          "\0\0\x0F\0\x65\0\0\0"
                          "\x97\0\x70\0\x68\0\0\0",
                          24));
}

TEST_P(Resources, DialogDataHoldsCaptionFontAndControls) {
    const std::string bytes = Bytes(FindResourceA(m_module, MAKEINTRESOURCEA(IDD_TEST), RT_DIALOG));
    // ResourceData reads the bytes in order, and its pos must end exactly at the size, so nothing
    // may be left over.
    krd::test::ResourceData dialog{bytes};
    // DS_MODALFRAME | DS_CENTER | WS_POPUP, WS_CAPTION for the caption and DS_SETFONT for the
    // font
    EXPECT_EQ(dialog.U32(), 0x80C008C0u);
    EXPECT_EQ(dialog.U32(), 0x80u) << "WS_EX_TOOLWINDOW";
    // ASSERT, since a wrong control count would misread every field after it.
    ASSERT_EQ(dialog.U16(), 5u) << "controls";
    EXPECT_EQ(dialog.U16(), 10u);
    EXPECT_EQ(dialog.U16(), 20u);
    EXPECT_EQ(dialog.U16(), 200u);
    EXPECT_EQ(dialog.U16(), 80u);
    EXPECT_EQ(dialog.Text(), u"") << "menu";
    EXPECT_EQ(dialog.Text(), u"") << "class";
    EXPECT_EQ(dialog.Text(), u"Prüfung");
    // The font size and name follow the caption, as DS_SETFONT in the style asks for.
    EXPECT_EQ(dialog.U16(), 9u);
    EXPECT_EQ(dialog.Text(), u"Segoe UI");

    struct Control {
        unsigned style, exStyle, x, y, cx, cy, id;
        std::u16string className, text;
    } expected[] = {
        {0x50020000, 0, 5, 5, 40, 10, 0xFFFF, u"Static", u"Name:"},
        {0x50010080, 0, 50, 5, 140, 12, IDC_NAME, u"Edit", u""}, // NOT WS_BORDER took it away
        {0x50800001, 0x20000, 5, 25, 185, 10, IDC_FORTSCHRITT, u"msctls_progress32", u""},
        {0x50010001, 0, 85, 60, 50, 14, 1, u"Button", u"OK"},
        {0x50010000, 0, 140, 60, 50, 14, 2, u"Button", u"Abbrechen"},
    };
    for (const Control& c : expected) {
        // Each control record starts on a 4-byte boundary, as in a Windows dialog template.
        dialog.Align4();
        EXPECT_EQ(dialog.U32(), c.style) << c.id;
        EXPECT_EQ(dialog.U32(), c.exStyle) << c.id;
        for (unsigned value : {c.x, c.y, c.cx, c.cy})
            EXPECT_EQ(dialog.U16(), value) << c.id;
        // The control id is a 16-bit field; 0xFFFF is the static text's id.
        EXPECT_EQ(dialog.U16(), c.id);
        EXPECT_EQ(dialog.Text(), c.className) << c.id;
        EXPECT_EQ(dialog.Text(), c.text) << c.id;
    }
    // pos equal to the size: no bytes follow the last control.
    EXPECT_EQ(dialog.pos, bytes.size());
}

// The parameter names show as Loaded and DataFile in the test output.
INSTANTIATE_TEST_SUITE_P(LoadedAndDataFile, Resources, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "DataFile" : "Loaded"; });

} // namespace
