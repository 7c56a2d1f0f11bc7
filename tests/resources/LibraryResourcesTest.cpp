// LibraryResourcesTest.cpp: the library's own strings, menus, dialogs and toolbar.
#include "support/ResourceData.h"

#include <krd/core/LibraryStartup.h>
#include <krd/platform/base.h>
#include <krd/platform/system/Resources.h>
#include <krd/platform/ui/Menus.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The menu text is read by position into 100 characters.
std::string Text(HMENU menu, UINT position) {
    char text[100];
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

/// A menu level as lines: "text=id", "-" for a separator, "text>" for a popup followed by its
/// items indented.
void Describe(HMENU menu, const std::string& indent, std::vector<std::string>& lines) {
    // Popups are tested first because a popup item has no command id of its own. Separators are
    // told apart by their MF_SEPARATOR state.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) {
            lines.push_back(indent + Text(menu, i) + ">");
            Describe(sub, indent + "  ", lines);
        } else if (GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR) {
            lines.push_back(indent + "-");
        } else {
            lines.push_back(indent + Text(menu, i) + "=" + std::to_string(GetMenuItemID(menu, i)));
        }
    }
}

// Menus come from the library's own module, hInstanceKRDDLL. Each loaded menu is destroyed after
// it has been described.
std::vector<std::string> Describe(LPCSTR name) {
    std::vector<std::string> lines;
    const HMENU menu = LoadMenuA(hInstanceKRDDLL, name);
    EXPECT_NE(menu, nullptr) << GetLastError();
    Describe(menu, "", lines);
    DestroyMenu(menu);
    return lines;
}

// Placeholders such as %1% and line breaks are kept as stored.
TEST(LibraryResources, Strings) {
    const struct {
        UINT id;
        const char* text;
    } cases[] = {
        {1, "Ansicht"},
        {2, "Extras"},
        {3, "Hilfe"},
        {4, "Datei"},
        {2010, "Die Datei\n%1%\nkann nicht zum Schreiben ge\xF6"
               "ffnet werden."},
        {2011, "Die Datei\n%1%\nkann nicht zum Lesen ge\xF6"
               "ffnet werden."},
        {2012, "Die Datei\n%1%\nliegt im falschen Format vor und kann nicht ge\xF6"
               "ffnet werden."},
        {2013, "Keine Lese- und Schreibrechte f\xFCr tempor\xE4re Datei!\n%1%"},
        {2014, "Die Datei\n%1%\nkann nur zum Lesen ge\xF6"
               "ffnet werden."},
        {2015, "Die Datei\n%1%\nkann nicht ge\xF6"
               "ffnet werden!"},
        {2016, "Warte auf Lese-/Schreibrechte"},
        {2017, "Abbrechen"},
        {2018, "warte seit"},
        {2019, "auf Abbruch"},
        {2020, "Die Datei\n%1%\nkann nicht zum Lesen und Schreiben ge\xF6"
               "ffnet werden."},
        {2021, "Fehlercode"},
        {2022, "Letzte Internet-Antwort"},
        {2023, "Bitte geben Sie einen Wert zwischen %1% und %2% ein."},
        {2024, "Bitte w\xE4hlen Sie einen Wert."},
    };
    for (const auto& c : cases) {
        char text[200];
        LoadStringA(hInstanceKRDDLL, c.id, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.id;
    }
}

// Each popup level adds two spaces of indent, and the & mnemonics stay in the texts.
TEST(LibraryResources, LookMenu) {
    EXPECT_EQ(
        Describe("IDR_APP_LOOK_SUBMENU"),
        (std::vector<std::string>{"&Darstellung>", "  Windows &2000=65500", "  &Windows XP=65502",
                                  "  Windows 7=65513", "  Office &XP=65501", "  Office 200&3=65503",
                                  "  Office 200&7>", "    &bl\xE4ulich=65505", "    &schwarz=65506",
                                  "    s&ilbern=65507", "    &durchscheinend=65508",
                                  "  &modern=65504", "  -", "  Werkzeugleisten=40015"}));
}

TEST(LibraryResources, ErrorProtocolMenu) {
    EXPECT_EQ(Describe("IDR_APP_SENDEFEHLERPROTOKOLL"),
              (std::vector<std::string>{"PDF>", "  Exportoptionen...=65516", "sonstige Dateien>",
                                        "  Importoptionen...=40021", "-", "&Fehlerprotokoll>",
                                        "  Senden...=65510", "  L\xF6schen...=65511", "  -",
                                        "  Datei an KR senden...=65514", "  -",
                                        "  Zugriff INI-Dateien...=65515"}));
}

// The menu is found by its numeric id 2009. Each of the three popups holds the same single item,
// 57602.
TEST(LibraryResources, MenuOfTemporaryDocuments) {
    EXPECT_EQ(Describe(MAKEINTRESOURCEA(2009)),
              (std::vector<std::string>{"&Datei>", "  &Beenden=57602", "&Window>",
                                        "  &Beenden=57602", "&Help>", "  &Beenden=57602"}));
}

// The raw bytes of a resource in the library, with the length SizeofResource reports.
std::string Bytes(LPCSTR name, LPCSTR type) {
    const HRSRC resource = FindResourceA(hInstanceKRDDLL, name, type);
    EXPECT_NE(resource, nullptr) << GetLastError();
    const void* data = LockResource(LoadResource(hInstanceKRDDLL, resource));
    return std::string(static_cast<const char*>(data), SizeofResource(hInstanceKRDDLL, resource));
}

// The template is read field by field. The header holds style, extended style, item count 2, x, y,
// cx and cy, then menu, class and caption as UTF-16 texts, then font size 8 and font name. Each
// item starts on a 4-byte boundary with style and extended style, followed by x, y, cx, cy, id and
// class name.
TEST(LibraryResources, WaitingDialog) {
    const std::string bytes = Bytes("IDD_KRD_WARTE_AUF_MANDANTEN_PROGRAMMBEENDIGUNGEN", RT_DIALOG);
    krd::test::ResourceData dialog{bytes};
    // popup with caption, system menu and modal frame, and the font
    EXPECT_EQ(dialog.U32(), 0x80C800C0u);
    EXPECT_EQ(dialog.U32(), 0u);
    ASSERT_EQ(dialog.U16(), 2u);
    for (unsigned value : {0u, 0u, 186u, 41u})
        EXPECT_EQ(dialog.U16(), value);
    EXPECT_EQ(dialog.Text(), u"");
    EXPECT_EQ(dialog.Text(), u"");
    EXPECT_EQ(dialog.Text(), u"Bitte warten ...");
    EXPECT_EQ(dialog.U16(), 8u);
    EXPECT_EQ(dialog.Text(), u"MS Sans Serif");
    dialog.Align4();
    dialog.U32();
    dialog.U32();
    // 0xFFFF is the id of the static text, which has no id of its own.
    for (unsigned value : {4u, 4u, 176u, 16u, 0xFFFFu})
        EXPECT_EQ(dialog.U16(), value);
    EXPECT_EQ(dialog.Text(), u"Static");
    EXPECT_EQ(dialog.Text(), u"Es wird versucht, die laufenden Programme zu beenden. ");
    dialog.Align4();
    EXPECT_EQ(dialog.U32() & 0x00800001u, 0x00800001u) << "smooth, with border";
    dialog.U32();
    // The second item is the progress bar, with id 2005.
    for (unsigned value : {4u, 24u, 180u, 14u, 2005u})
        EXPECT_EQ(dialog.U16(), value);
    EXPECT_EQ(dialog.Text(), u"msctls_progress32");
}

TEST(LibraryResources, SendMailDialog) {
    const std::string bytes = Bytes("IDD_KRD_NEW_SENDMAIL_DIALOG", RT_DIALOG);
    krd::test::ResourceData dialog{bytes};
    dialog.U32();
    dialog.U32();
    ASSERT_EQ(dialog.U16(), 2u);
    // This skips x, y, cx and cy, four 16-bit fields.
    dialog.pos += 8;
    dialog.Text();
    dialog.Text();
    EXPECT_EQ(dialog.Text(), u"EMail senden");
    EXPECT_EQ(dialog.U16(), 8u);
    EXPECT_EQ(dialog.Text(), u"MS Shell Dlg");
    // The 29 UTF-16 characters take 58 bytes.
    EXPECT_NE(bytes.find(std::string(
                  reinterpret_cast<const char*>(u"EMail-Programm wird gestartet"), 29 * 2)),
              std::string::npos);
    // The control id 2007 is looked for as its two little-endian bytes.
    EXPECT_NE(bytes.find(std::string("\xD7\x07", 2)), std::string::npos) << "control 2007";
}

TEST(LibraryResources, SendMailToolbarAndItsBitmap) {
    EXPECT_EQ(Bytes(MAKEINTRESOURCEA(135), RT_TOOLBAR),
              std::string("\1\0\x14\0\x14\0\1\0\x0C\xE1", 10))
        << "one 20 x 20 button, 57612";
    const std::string bitmap = Bytes(MAKEINTRESOURCEA(135), RT_BITMAP);
    krd::test::ResourceData header{bitmap};
    // A bitmap info header begins with its own size of 40, then the width and height, both 20.
    EXPECT_EQ(header.U32(), 40u);
    EXPECT_EQ(header.U32(), 20u);
    EXPECT_EQ(header.U32(), 20u);
}

} // namespace
