// Compiler.cpp: turns the tokens of a resource source into compiled resources.
#include "Compiler.h"

#include "Constants.h"
#include "ResourceBlobFormat.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace krdrc {
namespace {

namespace rsrc = krd::rsrc;

// Window style bits for the short control statements and for dialogs.
constexpr std::uint32_t kVisibleChild = 0x50000000; // WS_CHILD | WS_VISIBLE
constexpr std::uint32_t kTabStop = 0x00010000;
constexpr std::uint32_t kGroup = 0x00020000;
constexpr std::uint32_t kBorder = 0x00800000;
// The dialog style when no STYLE is given. A STYLE replaces it wholly, because Expression then
// starts from 0.
constexpr std::uint32_t kDialogDefaultStyle = 0x80880000; // WS_POPUP | WS_BORDER | WS_SYSMENU
constexpr std::uint32_t kCaption = 0x00C00000;

/// The class and default style of the short control statements.
struct ControlKind {
    const char* keyword;
    const char* className;
    std::uint32_t style;
    bool hasText;
};

// The short control statements and what each of them implies. LTEXT, CTEXT and RTEXT differ only
// in their low style bits. EDITTEXT alone has no text before its id.
const ControlKind kControlKinds[] = {
    {"LTEXT", "Static", kVisibleChild | kGroup | 0x0, true},
    {"CTEXT", "Static", kVisibleChild | kGroup | 0x1, true},
    {"RTEXT", "Static", kVisibleChild | kGroup | 0x2, true},
    {"PUSHBUTTON", "Button", kVisibleChild | kTabStop | 0x0, true},
    {"DEFPUSHBUTTON", "Button", kVisibleChild | kTabStop | 0x1, true},
    {"GROUPBOX", "Button", kVisibleChild | 0x7, true},
    {"EDITTEXT", "Edit", kVisibleChild | kTabStop | kBorder, false},
};

std::string Upper(std::string text) {
    // Each byte is cast to unsigned char first, so bytes above 127 never reach toupper as negative
    // values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace

const Token& Compiler::Peek() const {
    // A static default token stands for everything past the token list. Peek therefore never
    // indexes out of range, and the reference it returns stays valid.
    static const Token endOfFile;
    return m_pos < m_lexer.Tokens().size() ? m_lexer.Tokens()[m_pos] : endOfFile;
}

const Token& Compiler::Next() {
    const Token& token = Peek();
    // Next refuses to step past the end of the source, so a statement cut short fails instead of
    // reading on.
    if (token.kind == TokenKind::EndOfFile)
        Fail("unexpected end of the source");
    ++m_pos;
    return token;
}

bool Compiler::Accept(TokenKind kind) {
    if (Peek().kind != kind)
        return false;
    ++m_pos;
    return true;
}

bool Compiler::AcceptWord(const char* word) {
    if (Peek().kind != TokenKind::Identifier || Peek().text != word)
        return false;
    ++m_pos;
    return true;
}

void Compiler::Expect(TokenKind kind, const char* what) {
    if (!Accept(kind))
        Fail(std::string(what) + " expected");
}

void Compiler::Fail(const std::string& what) const {
    // The error carries the location of the current token, which is the one that could not be
    // used. Being noreturn, it lets Value end without a return.
    throw SourceError(Peek().where, what);
}

// A number is taken as it stands. An identifier is looked up first among the lexer's symbols and
// then among the predefined constants, so a source symbol hides a predefined constant of the same
// name.
std::int64_t Compiler::Value() {
    const Token& token = Peek();
    if (token.kind == TokenKind::Number) {
        ++m_pos;
        return token.number;
    }
    if (token.kind == TokenKind::Identifier) {
        const auto& symbols = m_lexer.Symbols();
        if (const auto it = symbols.find(token.text); it != symbols.end()) {
            ++m_pos;
            return it->second;
        }
        if (const auto value = PredefinedConstant(token.text)) {
            ++m_pos;
            return *value;
        }
        Fail("unknown symbol " + token.text);
    }
    Fail("number expected");
}

// Each term ORs its bits into the value, or clears them when it follows NOT. NOT applies only to
// the term right after it. Example: starting from 0x50000000, "NOT 0x10000000 | 0x1" gives
// 0x40000000 and then 0x40000001.
std::uint32_t Compiler::Expression(std::uint32_t value) {
    do {
        if (AcceptWord("NOT"))
            value &= ~static_cast<std::uint32_t>(Value());
        else
            value |= static_cast<std::uint32_t>(Value());
    } while (Accept(TokenKind::Pipe));
    return value;
}

std::uint16_t Compiler::Id() {
    const std::int64_t value = Value();
    // -1 passes the check and is cast to 0xFFFF, so -1 and 65535 give the same id.
    if (value < -1 || value > 0xFFFF)
        Fail("id out of range 0..65535");
    return static_cast<std::uint16_t>(value);
}

std::int16_t Compiler::Coordinate() {
    const std::int64_t value = Value();
    if (value < -32768 || value > 32767)
        Fail("coordinate out of range");
    return static_cast<std::int16_t>(value);
}

std::string Compiler::Text() {
    // The kind is checked before Next, so the error points at the wrong token itself.
    if (Peek().kind != TokenKind::String)
        Fail("text in quotes expected");
    return Next().text;
}

ResourceName Compiler::Name() {
    ResourceName name;
    const Token& token = Peek();
    // An identifier counts as a numeric name only when it is a known symbol or constant. Any other
    // identifier becomes a text name in upper case, so "MainMenu" and "MAINMENU" name the same
    // resource.
    const bool symbol =
        token.kind == TokenKind::Identifier &&
        (m_lexer.Symbols().count(token.text) != 0 || PredefinedConstant(token.text).has_value());
    if (token.kind == TokenKind::Number || symbol) {
        const std::int64_t value = Value();
        // Unlike Id, a resource id of 0 or -1 is rejected.
        if (value < 1 || value > 0xFFFF)
            Fail("resource id out of range 1..65535");
        name.id = static_cast<std::uint16_t>(value);
    } else if (token.kind == TokenKind::Identifier) {
        name.isText = true;
        name.text = Upper(Next().text);
    } else {
        Fail("resource name expected");
    }
    return name;
}

void Compiler::Compile() {
    while (Peek().kind != TokenKind::EndOfFile)
        Statement();
}

void Compiler::Statement() {
    // STRINGTABLE has no name before it, so it is tested before Name is read.
    if (AcceptWord("STRINGTABLE")) {
        StringTable();
        return;
    }
    // Recorded before the name is read, so a duplicate or unreadable-file error points at the
    // start of the statement.
    m_statementWhere = Peek().where;
    const ResourceName name = Name();
    // MENUEX and DIALOGEX are read exactly like MENU and DIALOG.
    if (AcceptWord("MENU") || AcceptWord("MENUEX"))
        Menu(name);
    else if (AcceptWord("DIALOG") || AcceptWord("DIALOGEX"))
        Dialog(name);
    else if (AcceptWord("TOOLBAR"))
        Toolbar(name);
    else if (AcceptWord("BITMAP"))
        Bitmap(name);
    else if (AcceptWord("ICON"))
        Icon(name);
    else if (AcceptWord("ACCELERATORS"))
        Accelerators(name);
    else
        Fail("resource type expected (MENU, DIALOG, TOOLBAR, BITMAP, ICON, ACCELERATORS)");
}

void Compiler::StringTable() {
    Expect(TokenKind::Begin, "BEGIN");
    while (!Accept(TokenKind::End)) {
        const std::string where = Peek().where;
        const std::uint16_t id = Id();
        // The comma between id and text is optional.
        Accept(TokenKind::Comma);
        if (!m_resources.AddString(id, ToUtf16(Text())))
            throw SourceError(where, "string " + std::to_string(id) + " defined twice");
    }
}

void Compiler::Menu(const ResourceName& name) {
    const std::string where = m_statementWhere;
    ByteWriter out;
    out.U16(0); // version
    out.U16(0); // header size
    MenuItems(out);
    AddResource(rsrc::kTypeMenu, name, std::move(out.Data()), where);
}

void Compiler::MenuItems(ByteWriter& out) {
    Expect(TokenKind::Begin, "BEGIN");
    // lastFlags is the offset of the flags word of the last item at this level. Each recursive
    // call keeps its own copy, so after a nested popup returns, the offset still points at the
    // popup's own flags.
    size_t lastFlags = std::string::npos;
    while (!Accept(TokenKind::End)) {
        lastFlags = out.Data().size();
        bool popup = false;
        if (AcceptWord("MENUITEM")) {
            if (AcceptWord("SEPARATOR")) {
                // A separator is written as separator flags, id 0 and empty text. It may still get
                // the end mark, since lastFlags was set before it.
                out.U16(rsrc::kMenuSeparator);
                out.U16(0);
                out.Text(u"");
                continue;
            }
        } else if (AcceptWord("POPUP")) {
            popup = true;
        } else {
            Fail("MENUITEM or POPUP expected");
        }
        const std::u16string text = ToUtf16(Text());
        std::uint16_t id = 0;
        if (!popup) {
            Expect(TokenKind::Comma, "comma and command id");
            id = Id();
        }
        std::uint16_t flags = popup ? rsrc::kMenuPopup : 0;
        while (Accept(TokenKind::Comma)) {
            // A comma followed by anything other than an identifier gives an empty option, which
            // fails as an unknown option. Fail throws inside the conditional, and the 0 only gives
            // that branch its type.
            const std::string option = Peek().kind == TokenKind::Identifier ? Next().text : "";
            flags |= option == "CHECKED"        ? rsrc::kMenuChecked
                     : option == "GRAYED"       ? rsrc::kMenuGrayed
                     : option == "INACTIVE"     ? rsrc::kMenuDisabled
                     : option == "MENUBREAK"    ? rsrc::kMenuBreak
                     : option == "MENUBARBREAK" ? rsrc::kMenuBarBreak
                     : option == "HELP"         ? rsrc::kMenuHelp
                                                : (Fail("unknown menu option " + option), 0);
        }
        // Each item is written as flags, then an id for commands only, then the text. A popup's
        // own items follow its text directly.
        out.U16(flags);
        if (!popup)
            out.U16(id);
        out.Text(text);
        if (popup)
            MenuItems(out);
    }
    if (lastFlags == std::string::npos)
        Fail("a menu or popup needs at least one item");
    // The end mark is ORed into the first byte of the last item's flags word, which closes this
    // level.
    out.Data()[lastFlags] |= rsrc::kMenuEnd;
}

void Compiler::Dialog(const ResourceName& name) {
    const std::string where = m_statementWhere;
    std::int16_t box[4];
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            Expect(TokenKind::Comma, "comma");
        box[i] = Coordinate();
    }
    // CAPTION and FONT add their bits after all options are read. A STYLE that lacks the caption
    // bit still gets it when a CAPTION is given.
    std::uint32_t style = kDialogDefaultStyle, exStyle = 0;
    std::u16string caption, font, menu, className;
    std::uint16_t pointSize = 0;
    bool hasCaption = false, hasFont = false;
    // Options may come in any order. A repeated option overrides the earlier one.
    for (;;) {
        if (AcceptWord("STYLE")) {
            style = Expression();
        } else if (AcceptWord("EXSTYLE")) {
            exStyle = Expression();
        } else if (AcceptWord("CAPTION")) {
            caption = ToUtf16(Text());
            hasCaption = true;
        } else if (AcceptWord("FONT")) {
            pointSize = Id();
            Expect(TokenKind::Comma, "comma and font name");
            font = ToUtf16(Text());
            hasFont = true;
        } else if (AcceptWord("MENU")) {
            const ResourceName menuName = Name();
            // A numeric menu name is stored as its decimal digits, for example id 128 becomes the
            // text "128".
            menu = ToUtf16(menuName.isText ? menuName.text : std::to_string(menuName.id));
        } else if (AcceptWord("CLASS")) {
            className = ToUtf16(Text());
        } else {
            break;
        }
    }
    if (hasCaption)
        style |= kCaption;
    if (hasFont)
        style |= rsrc::kDialogSetFont;

    // The controls are collected first because their count is written before them.
    std::vector<ControlTemplate> controls;
    Expect(TokenKind::Begin, "BEGIN");
    while (!Accept(TokenKind::End))
        controls.push_back(DialogControl());
    ByteWriter out;
    out.U32(style);
    out.U32(exStyle);
    out.U16(static_cast<std::uint32_t>(controls.size()));
    for (std::int16_t value : box)
        out.U16(static_cast<std::uint16_t>(value));
    out.Text(menu);
    out.Text(className);
    out.Text(caption);
    // Point size and face are written only when FONT was given, which matches the kDialogSetFont
    // bit set above.
    if (hasFont) {
        out.U16(pointSize);
        out.Text(font);
    }
    for (const ControlTemplate& control : controls) {
        // Each control starts on a 4-byte boundary.
        out.Align(4);
        out.U32(control.style);
        out.U32(control.exStyle);
        for (std::int16_t value : {control.x, control.y, control.cx, control.cy})
            out.U16(static_cast<std::uint16_t>(value));
        out.U16(control.id);
        out.Text(control.className);
        out.Text(control.text);
    }
    AddResource(rsrc::kTypeDialog, name, std::move(out.Data()), where);
}

ControlTemplate Compiler::DialogControl() {
    ControlTemplate control;
    // A token that is not an identifier gives an empty keyword, which then fails the table lookup
    // below.
    const std::string keyword = Peek().kind == TokenKind::Identifier ? Next().text : "";
    if (keyword == "CONTROL") {
        control.text = ToUtf16(Text());
        Expect(TokenKind::Comma, "comma");
        control.id = Id();
        Expect(TokenKind::Comma, "comma");
        control.className = ToUtf16(Text());
        Expect(TokenKind::Comma, "comma");
        // CONTROL styles add to visible-child, so NOT is the only way to drop those bits.
        control.style = Expression(kVisibleChild);
    } else {
        const auto kind = std::find_if(std::begin(kControlKinds), std::end(kControlKinds),
                                       [&](const ControlKind& k) { return keyword == k.keyword; });
        if (kind == std::end(kControlKinds))
            Fail("control statement expected, not " + keyword);
        if (kind->hasText) {
            control.text = ToUtf16(Text());
            Expect(TokenKind::Comma, "comma");
        }
        control.id = Id();
        control.className = ToUtf16(kind->className);
        control.style = kind->style;
    }
    std::int16_t* box[] = {&control.x, &control.y, &control.cx, &control.cy};
    for (std::int16_t* value : box) {
        Expect(TokenKind::Comma, "comma");
        *value = Coordinate();
    }
    // After the box, a short statement may add to its kind's style and then give an extended
    // style. For CONTROL the style was read earlier, so the next comma already leads to the
    // extended style.
    if (keyword != "CONTROL" && Accept(TokenKind::Comma))
        control.style = Expression(control.style);
    if (Accept(TokenKind::Comma))
        control.exStyle = Expression();
    return control;
}

void Compiler::Toolbar(const ResourceName& name) {
    const std::string where = m_statementWhere;
    // Button width and height go through Id, so they range over 0..65535, with -1 read as 65535.
    const std::uint16_t width = Id();
    Expect(TokenKind::Comma, "comma and button height");
    const std::uint16_t height = Id();
    std::vector<std::uint16_t> buttons;
    Expect(TokenKind::Begin, "BEGIN");
    while (!Accept(TokenKind::End)) {
        if (AcceptWord("SEPARATOR"))
            buttons.push_back(0);
        else if (AcceptWord("BUTTON"))
            buttons.push_back(Id());
        else
            Fail("BUTTON or SEPARATOR expected");
    }
    ByteWriter out;
    out.U16(rsrc::kToolbarVersion);
    out.U16(width);
    out.U16(height);
    out.U16(static_cast<std::uint32_t>(buttons.size()));
    for (std::uint16_t id : buttons)
        out.U16(id);
    AddResource(rsrc::kTypeToolbar, name, std::move(out.Data()), where);
}

std::vector<std::uint8_t> Compiler::ReadSourceFile(const std::string& kind,
                                                   std::filesystem::path& file) {
    const Token& token = Peek();
    // The token is captured before Text advances, so the path is taken relative to the directory
    // of the source file that holds the string.
    file = token.file.parent_path() / Text();
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw SourceError(m_statementWhere, kind + " " + file.string() + " cannot be read");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // Stored absolute and normalized, so one file reached through different relative paths is
    // listed only once.
    m_filesRead.insert(std::filesystem::absolute(file).lexically_normal());
    return bytes;
}

void Compiler::Bitmap(const ResourceName& name) {
    const std::string where = m_statementWhere;
    std::filesystem::path file;
    std::vector<std::uint8_t> bytes = ReadSourceFile("bitmap", file);
    // A .bmp file: "BM", the file size, then the bitmap info header (at least 40 bytes).
    if (bytes.size() < 14 + 40 || bytes[0] != 'B' || bytes[1] != 'M')
        throw SourceError(where, file.string() + " is not a BMP file");
    // The 14-byte file header is dropped, so the resource starts at the bitmap info header.
    bytes.erase(bytes.begin(), bytes.begin() + 14);
    AddResource(rsrc::kTypeBitmap, name, std::move(bytes), where);
}

// An .ico file becomes one RT_ICON resource per image and an RT_GROUP_ICON directory that
// names them by id: the directory entries of the file with the image offset replaced by the id.
void Compiler::Icon(const ResourceName& name) {
    const std::string where = m_statementWhere;
    std::filesystem::path file;
    const std::vector<std::uint8_t> bytes = ReadSourceFile("icon", file);
    // Little-endian reads from the file bytes.
    auto u16 = [&](size_t at) {
        return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
    };
    auto u32 = [&](size_t at) { return std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16; };
    // The header must be reserved 0, type 1, and a nonzero image count.
    if (bytes.size() < 6 || u16(0) != 0 || u16(2) != 1 || u16(4) == 0)
        throw SourceError(where, file.string() + " is not an ICO file");
    const size_t count = u16(4);
    // Each directory entry takes 16 bytes, so for example 3 images need at least 6 + 48 = 54
    // bytes.
    if (bytes.size() < 6 + count * 16)
        throw SourceError(where, file.string() + ": icon directory cut short");
    ByteWriter group;
    group.U16(0);
    group.U16(1);
    group.U16(static_cast<std::uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = 6 + i * 16;
        const std::uint32_t size = u32(entry + 8), offset = u32(entry + 12);
        // offset is checked first, so bytes.size() - offset cannot wrap. Comparing size with that
        // difference also avoids overflowing offset + size.
        if (size == 0 || offset > bytes.size() || size > bytes.size() - offset)
            throw SourceError(where, file.string() + ": icon image " + std::to_string(i + 1) +
                                         " lies outside the file");
        // The counter is shared by all ICON statements of one compiler. It wraps to 0 after
        // handing out 65535, so 0 means the ids are used up.
        if (m_nextIconId == 0)
            throw SourceError(where, "more than 65535 icon images in one module");
        const std::uint16_t id = m_nextIconId++;
        ResourceName imageName;
        imageName.id = id;
        AddResource(
            rsrc::kTypeIcon, imageName,
            std::vector<std::uint8_t>(bytes.begin() + offset, bytes.begin() + offset + size),
            where);
        // The first 12 bytes of the file entry are copied, and the 2-byte id takes the place of
        // the 4-byte image offset. Each group entry is therefore 14 bytes.
        for (size_t b = 0; b < 12; ++b)
            group.Data().push_back(bytes[entry + b]);
        group.U16(id);
    }
    AddResource(rsrc::kTypeGroupIcon, name, std::move(group.Data()), where);
}

void Compiler::Accelerators(const ResourceName& name) {
    const std::string where = m_statementWhere;
    ByteWriter out;
    Expect(TokenKind::Begin, "BEGIN");
    size_t lastFlags = std::string::npos;
    while (!Accept(TokenKind::End)) {
        std::uint16_t key = 0, flags = 0;
        if (Peek().kind == TokenKind::String) {
            const std::string text = Text();
            // "^c" gives a control code, the letter in upper case minus '@': for example 'C' gives
            // 67 - 64 = 3. A single character gives its byte value, and a key without quotes is
            // read as a number.
            if (text.size() == 2 && text[0] == '^' &&
                std::isalpha(static_cast<unsigned char>(text[1])))
                key = static_cast<std::uint16_t>(std::toupper(static_cast<unsigned char>(text[1])) -
                                                 '@');
            else if (text.size() == 1)
                key = static_cast<unsigned char>(text[0]);
            else
                Fail("accelerator key must be one character or ^letter");
        } else {
            key = Id();
        }
        Expect(TokenKind::Comma, "comma and command id");
        const std::uint16_t command = Id();
        while (Accept(TokenKind::Comma)) {
            const std::string option = Peek().kind == TokenKind::Identifier ? Next().text : "";
            flags |= option == "VIRTKEY"    ? rsrc::kAcceleratorVirtKey
                     : option == "ASCII"    ? 0
                     : option == "NOINVERT" ? rsrc::kAcceleratorNoInvert
                     : option == "SHIFT"    ? rsrc::kAcceleratorShift
                     : option == "CONTROL"  ? rsrc::kAcceleratorControl
                     : option == "ALT"      ? rsrc::kAcceleratorAlt
                                            : (Fail("unknown accelerator option " + option), 0);
        }
        // The offset of the flags word is recorded before each entry is written, so after the loop
        // it points at the last entry.
        lastFlags = out.Data().size();
        out.U16(flags);
        out.U16(key);
        out.U16(command);
        // Each entry ends with a zero padding word, which makes it 8 bytes.
        out.U16(0);
    }
    if (lastFlags == std::string::npos)
        Fail("an accelerator table needs at least one entry");
    out.Data()[lastFlags] |= rsrc::kAcceleratorLast;
    AddResource(rsrc::kTypeAccelerator, name, std::move(out.Data()), where);
}

void Compiler::AddResource(std::uint16_t type, const ResourceName& name,
                           std::vector<std::uint8_t> data, const std::string& where) {
    Resource resource;
    resource.type = type;
    resource.name = name;
    resource.data = std::move(data);
    // When the resource set refuses the resource, the error names it by its text or its id.
    if (!m_resources.Add(std::move(resource)))
        throw SourceError(where, "resource " + (name.isText ? name.text : std::to_string(name.id)) +
                                     " defined twice");
}

} // namespace krdrc
