// Compiler.h: turns the tokens of a resource source into compiled resources.
#pragma once

#include "Lexer.h"
#include "Resources.h"

#include <filesystem>
#include <set>

namespace krdrc {

/// One control of a dialog, as the dialog's data stores it.
struct ControlTemplate {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint16_t id = 0;
    std::u16string className;
    std::u16string text;
};

/// Reads the statements of a resource source:
///
///   STRINGTABLE BEGIN id, "text" ... END
///   name MENU BEGIN POPUP "text" [, options] BEGIN ... END | MENUITEM "text", id [, options]
///              | MENUITEM SEPARATOR ... END          options: CHECKED GRAYED INACTIVE
///                                                             MENUBREAK MENUBARBREAK HELP
///   name DIALOG x, y, cx, cy  [STYLE s] [EXSTYLE s] [CAPTION "t"] [FONT size, "face"]
///              [MENU name] [CLASS "c"]  BEGIN controls END
///        controls: CONTROL "text", id, "class", style, x, y, cx, cy [, exstyle]
///                  LTEXT | RTEXT | CTEXT | PUSHBUTTON | DEFPUSHBUTTON | GROUPBOX "text", id,
///                  x, y, cx, cy [, style [, exstyle]];  EDITTEXT id, x, y, cx, cy [, style ...]
///   name TOOLBAR cx, cy BEGIN BUTTON id | SEPARATOR ... END
///   name BITMAP "file.bmp"
///   name ICON "file.ico" (one RT_ICON per image and their RT_GROUP_ICON directory)
///   name ACCELERATORS BEGIN "key" | number, id [, VIRTKEY | ASCII, NOINVERT, SHIFT, CONTROL,
///              ALT] ... END
///
/// A name is a number, a #define'd symbol, or any other identifier, which names the resource
/// by its upper-case text. Styles are `|`-joined numbers and symbols; `NOT x` removes bits.
/// Texts are UTF-8.
class Compiler {
public:
    Compiler(const Lexer& lexer, ResourceSet& resources) : m_lexer(lexer), m_resources(resources) {}

    void Compile();
    /// The bitmap and icon files read, for the build's dependency list.
    const std::set<std::filesystem::path>& FilesRead() const { return m_filesRead; }

private:
    const Token& Peek() const;
    const Token& Next();
    bool Accept(TokenKind kind);
    bool AcceptWord(const char* word);
    void Expect(TokenKind kind, const char* what);
    [[noreturn]] void Fail(const std::string& what) const;

    std::int64_t Value(); // number or symbol
    /// Values joined with | added to the given value; NOT removes bits.
    std::uint32_t Expression(std::uint32_t value = 0);
    std::uint16_t Id();
    std::int16_t Coordinate();
    std::string Text();
    ResourceName Name();

    void Statement();
    void StringTable();
    void Menu(const ResourceName& name);
    void MenuItems(ByteWriter& out);
    void Dialog(const ResourceName& name);
    ControlTemplate DialogControl();
    void Toolbar(const ResourceName& name);
    void Bitmap(const ResourceName& name);
    void Icon(const ResourceName& name);
    /// The bytes of the file named next (relative to the source file), recorded as read.
    std::vector<std::uint8_t> ReadSourceFile(const std::string& kind, std::filesystem::path& file);
    void Accelerators(const ResourceName& name);
    void AddResource(std::uint16_t type, const ResourceName& name, std::vector<std::uint8_t> data,
                     const std::string& where);

    const Lexer& m_lexer;
    ResourceSet& m_resources;
    size_t m_pos = 0;
    std::string m_statementWhere; // where the resource statement being read begins
    std::set<std::filesystem::path> m_filesRead;
    std::uint16_t m_nextIconId = 1; // the RT_ICON ids of the module's icon images
};

} // namespace krdrc
