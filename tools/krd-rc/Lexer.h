// Lexer.h: splits resource source text into tokens and keeps the #define symbols it meets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace krdrc {

/// An error in a resource source, with the place it was found.
class SourceError : public std::runtime_error {
public:
    SourceError(const std::string& where, const std::string& what)
        : std::runtime_error(where + ": " + what) {}
};

enum class TokenKind { Identifier, Number, String, Comma, Pipe, Begin, End, EndOfFile };

struct Token {
    TokenKind kind = TokenKind::EndOfFile;
    std::string text; // identifier or the string's UTF-8 content
    std::int64_t number = 0;
    std::string where; // "file:line"
    std::filesystem::path file;
};

/// Reads a resource source and the files it includes into one token list. Preprocessor lines
/// are handled here: `#define NAME number` adds a symbol, `#include "file"` reads the file in
/// place (relative to the including file, then the include folders); other directives are
/// skipped so that headers shared with C++ code can be included.
class Lexer {
public:
    explicit Lexer(std::vector<std::filesystem::path> includeFolders)
        : m_includeFolders(std::move(includeFolders)) {}

    void ReadFile(const std::filesystem::path& file);

    const std::vector<Token>& Tokens() const { return m_tokens; }
    const std::map<std::string, std::int64_t>& Symbols() const { return m_symbols; }
    /// Every file read, for the build's dependency list.
    const std::set<std::filesystem::path>& FilesRead() const { return m_filesRead; }

private:
    void ReadText(const std::string& text, const std::filesystem::path& file);
    void Directive(const std::string& line, const std::filesystem::path& file, int lineNumber);
    std::filesystem::path FindInclude(const std::string& name,
                                      const std::filesystem::path& from) const;

    std::vector<std::filesystem::path> m_includeFolders;
    std::vector<Token> m_tokens;
    std::map<std::string, std::int64_t> m_symbols;
    std::set<std::filesystem::path> m_filesRead;
    int m_depth = 0;
};

} // namespace krdrc
