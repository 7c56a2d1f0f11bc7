// Lexer.cpp: splits resource source text into tokens and keeps the #define symbols it meets.
#include "Lexer.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace krdrc {
namespace {

// ReadFile raises the depth before reading and lowers it afterwards. A file that includes itself,
// directly or through others, therefore fails on the seventeenth nested read instead of recursing
// without end.
constexpr int kMaxIncludeDepth = 16;

// Builds the "file:line" text that tokens carry and that prefixes error messages.
std::string Where(const std::filesystem::path& file, int line) {
    return file.string() + ":" + std::to_string(line);
}

bool IsIdentifierStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

/// Reads a number (decimal or 0x hexadecimal, an optional sign, an optional L or U suffix) at
/// pos; pos moves behind it.
std::int64_t ReadNumber(const std::string& text, size_t& pos, const std::string& where) {
    // Precondition: pos is inside text and on a digit or '-'. ReadText and Directive both check
    // this before calling.
    bool negative = false;
    if (text[pos] == '-') {
        negative = true;
        ++pos;
    }
    int base = 10;
    // A 0x or 0X prefix switches to base 16. Without it the loop still scans hex letters, but the
    // digit test below stops a decimal number at the first letter from a to f.
    if (text.compare(pos, 2, "0x") == 0 || text.compare(pos, 2, "0X") == 0) {
        base = 16;
        pos += 2;
    }
    const size_t start = pos;
    std::int64_t value = 0;
    while (pos < text.size() && std::isxdigit(static_cast<unsigned char>(text[pos]))) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos])));
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10;
        // In decimal, the a in "12ab" ends the loop here, and the malformed-number test below then
        // rejects the word.
        if (digit >= base)
            break;
        value = value * base + digit;
        // The check runs after every digit, so the value never exceeds 0xFFFFFFFF before the next
        // multiply and the int64 cannot overflow. 4294967295 passes; 4294967296 throws.
        if (value > 0xFFFFFFFFLL)
            throw SourceError(where, "number too large");
        ++pos;
    }
    // Catches a bare "0x" or a lone "-", where no digit was consumed.
    if (pos == start)
        throw SourceError(where, "number expected");
    // Any run of L, l, U and u is skipped, so 10L, 0x10u and 5UL read as plain numbers and the
    // suffix changes nothing.
    while (pos < text.size() &&
           (text[pos] == 'L' || text[pos] == 'l' || text[pos] == 'U' || text[pos] == 'u'))
        ++pos;
    // A letter, digit or underscore right after the number, as in 12px or 0x1G, makes the word an
    // error rather than two tokens.
    if (pos < text.size() && IsIdentifierChar(text[pos]))
        throw SourceError(where, "malformed number");
    // Negation comes last, so "-0x1" yields -1, and the magnitude limit is the same for both
    // signs.
    return negative ? -value : value;
}

// Only these seven escapes exist. Any other character after a backslash, such as x, throws a
// SourceError.
char Escape(char c, const std::string& where) {
    switch (c) {
    case 'n':
        return '\n';
    case 't':
        return '\t';
    case 'r':
        return '\r';
    case 'a':
        return '\a';
    case '0':
        return '\0';
    case '\\':
        return '\\';
    case '"':
        return '"';
    default:
        throw SourceError(where, std::string("unknown escape \\") + c);
    }
}

/// Reads a string literal at pos (on the opening quote); "" inside stands for one quote.
std::string ReadString(const std::string& text, size_t& pos, const std::string& where) {
    std::string value;
    ++pos;
    // The loop ends only by returning at the closing quote or by throwing, so a string cannot span
    // lines or run to the end of the text.
    for (;;) {
        if (pos >= text.size() || text[pos] == '\n')
            throw SourceError(where, "unterminated string");
        const char c = text[pos++];
        if (c == '"') {
            // A doubled quote is a literal quote, so "say ""hi""" reads as say "hi".
            if (pos < text.size() && text[pos] == '"') {
                value.push_back('"');
                ++pos;
                continue;
            }
            return value;
        }
        if (c == '\\') {
            // Guards against a backslash that is the very last character of the text.
            if (pos >= text.size())
                throw SourceError(where, "unterminated string");
            // Escape gets the literal's "file:line", so its error points at the line where the
            // string began.
            value.push_back(Escape(text[pos++], where));
            continue;
        }
        value.push_back(c);
    }
}

/// Skips blanks and comments; counts the lines passed.
void SkipSpace(const std::string& text, size_t& pos, int& line, const std::string& file) {
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '\n') {
            ++line;
            ++pos;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++pos;
        } else if (text.compare(pos, 2, "//") == 0) {
            // A line comment leaves pos on its newline rather than past it, so the next turn of
            // the loop counts that line.
            pos = text.find('\n', pos);
            if (pos == std::string::npos)
                pos = text.size();
        } else if (text.compare(pos, 2, "/*") == 0) {
            const size_t end = text.find("*/", pos + 2);
            // The error names the line where the comment starts, because line has not yet moved
            // past it.
            if (end == std::string::npos)
                throw SourceError(file + ":" + std::to_string(line), "unterminated comment");
            // Newlines inside a block comment are counted before pos jumps past it, which keeps
            // the line numbers of later tokens right.
            for (size_t i = pos; i < end; ++i)
                line += text[i] == '\n';
            pos = end + 2;
        } else {
            return;
        }
    }
}

// True when only spaces and tabs lie between pos and the start of its line or of the text. A '#'
// anywhere else is not a directive and later fails as an unexpected character.
bool AtLineStart(const std::string& text, size_t pos) {
    while (pos > 0 && (text[pos - 1] == ' ' || text[pos - 1] == '\t'))
        --pos;
    return pos == 0 || text[pos - 1] == '\n';
}

} // namespace

// Directive calls back into ReadFile for #include. An included file's tokens therefore land in
// m_tokens exactly where its #include stands.
void Lexer::ReadFile(const std::filesystem::path& file) {
    if (++m_depth > kMaxIncludeDepth)
        throw SourceError(file.string(), "includes nested too deeply");
    // Binary mode keeps the bytes unchanged; carriage returns are later skipped as blanks.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw SourceError(file.string(), "cannot be read");
    std::ostringstream content;
    content << in.rdbuf();
    // Paths are stored absolute and normalized, so one file reached through different relative
    // paths appears once in the dependency list.
    m_filesRead.insert(std::filesystem::absolute(file).lexically_normal());
    ReadText(content.str(), file);
    --m_depth;
}

void Lexer::ReadText(const std::string& text, const std::filesystem::path& file) {
    // A leading UTF-8 byte order mark is skipped so that it does not become an unexpected
    // character.
    size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; // UTF-8 byte order mark
    // Line numbers restart at 1 in every file, including files read through #include.
    int line = 1;
    for (;;) {
        SkipSpace(text, pos, line, file.string());
        if (pos >= text.size())
            return;
        Token token;
        // The place is taken before the token is read, so a token's "file:line" is the line it
        // starts on.
        token.where = Where(file, line);
        token.file = file;
        const char c = text[pos];
        if (c == '#' && AtLineStart(text, pos)) {
            size_t end = text.find('\n', pos);
            if (end == std::string::npos)
                end = text.size();
            // The directive receives the rest of the line after '#'. pos stays on the newline so
            // that SkipSpace counts that line.
            Directive(text.substr(pos + 1, end - pos - 1), file, line);
            pos = end;
            continue;
        }
        if (c == '"') {
            token.kind = TokenKind::String;
            token.text = ReadString(text, pos, token.where);
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '-' && pos + 1 < text.size() &&
                    std::isdigit(static_cast<unsigned char>(text[pos + 1])))) {
            // A '-' starts a number only when a digit follows it, so "-5" is one Number token and
            // a lone '-' is an error.
            token.kind = TokenKind::Number;
            token.number = ReadNumber(text, pos, token.where);
        } else if (IsIdentifierStart(c)) {
            const size_t start = pos;
            while (pos < text.size() && IsIdentifierChar(text[pos]))
                ++pos;
            token.text = text.substr(start, pos - start);
            // BEGIN and END give the same kinds as the braces below, so the parser cannot tell the
            // two spellings apart. Punctuation tokens keep an empty text.
            token.kind = token.text == "BEGIN" ? TokenKind::Begin
                         : token.text == "END" ? TokenKind::End
                                               : TokenKind::Identifier;
        } else if (c == ',' || c == '|' || c == '{' || c == '}') {
            token.kind = c == ','   ? TokenKind::Comma
                         : c == '|' ? TokenKind::Pipe
                         : c == '{' ? TokenKind::Begin
                                    : TokenKind::End;
            ++pos;
        } else {
            throw SourceError(token.where, std::string("unexpected character '") + c + "'");
        }
        m_tokens.push_back(std::move(token));
    }
}

void Lexer::Directive(const std::string& line, const std::filesystem::path& file, int lineNumber) {
    const std::string where = Where(file, lineNumber);
    std::istringstream words(line);
    std::string directive;
    words >> directive;
    // Only define and include are acted on. Any other directive, #ifdef included, is ignored and
    // has no effect on the lines around it.
    if (directive == "define") {
        std::string name, value;
        words >> name >> value;
        // Only the first two words count, and a function-like macro is skipped because of the '('
        // in its name.
        if (name.empty() || value.empty() || name.find('(') != std::string::npos)
            return; // a macro without a plain value is none of ours
        // Outer parentheses are stripped repeatedly, so ((5)) becomes 5. A value that then starts
        // with neither a digit nor '-', as in #define A B, adds no symbol.
        while (value.size() > 2 && value.front() == '(' && value.back() == ')')
            value = value.substr(1, value.size() - 2);
        if (!std::isdigit(static_cast<unsigned char>(value[0])) && value[0] != '-')
            return;
        size_t pos = 0;
        // A later #define of the same name overwrites the earlier value. A value such as 5x
        // throws, because ReadNumber rejects a letter after the digits.
        m_symbols[name] = ReadNumber(value, pos, where);
    } else if (directive == "include") {
        std::string rest;
        std::getline(words, rest);
        // The file name is whatever lies between the first quote or '<' and the next quote or '>'.
        // Both forms are then searched the same way.
        const size_t open = rest.find_first_of("\"<");
        const size_t close = open == std::string::npos ? open : rest.find_first_of("\">", open + 1);
        if (close == std::string::npos)
            throw SourceError(where, "#include needs a file name");
        ReadFile(FindInclude(rest.substr(open + 1, close - open - 1), file));
    }
}

std::filesystem::path Lexer::FindInclude(const std::string& name,
                                         const std::filesystem::path& from) const {
    // The including file's own folder is tried first, then the include folders in the order given.
    // The first existing path wins, and if none exists the error names the including file.
    const std::filesystem::path beside = from.parent_path() / name;
    if (std::filesystem::exists(beside))
        return beside;
    for (const auto& folder : m_includeFolders) {
        if (std::filesystem::exists(folder / name))
            return folder / name;
    }
    throw SourceError(from.string(), "included file " + name + " not found");
}

} // namespace krdrc
