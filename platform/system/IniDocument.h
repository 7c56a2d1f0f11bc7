// IniDocument.h: an INI file as lines: what a reader sees in it and the edits a writer makes.
#pragma once

#include "IniEncoding.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace krd::ini {

/// One line of the file as it was read, so that a rewrite keeps every line it does not change
/// byte for byte: comments, blank lines, lines it cannot make sense of, 8-bit text.
struct IniLine {
    enum class Kind { Other, Section, Entry };
    Kind kind = Kind::Other;
    std::string text;   ///< the line without its ending, as 8-bit text
    std::string ending; ///< "\r\n", "\n", "\r" or empty for a last line without one
    std::string name;   ///< section name or key, blanks trimmed
    std::string value;  ///< entry value, blanks trimmed and enclosing quotes removed
    /// In a Unicode file, the bytes of the text as the file holds them, so that a line that is
    /// not changed keeps the characters the 8-bit text cannot spell; none for a changed line.
    std::optional<std::string> stored;
};

/// The whole file, parsed by the rules Windows applies to private-profile files: a line ends
/// at CR LF, LF or a CR alone; "[name]" starts a section, "key=value" is an entry of the section
/// above it, names and values have their blanks (spaces, tabs) trimmed, a value in matching quotes
/// ("..." or '...') loses them, lines starting with ";" are comments, names match without regard to
/// case. Entries before the first section belong to no section and are not seen. A file with the
/// byte-order mark of UTF-8 or UTF-16LE is read as Unicode, its texts converted to 8-bit, and
/// written back in its own encoding.
class IniDocument {
public:
    /// Reading: every section's keys are indexed for fast lookups (a parse kept in the cache
    /// answers many). Editing: only sections are indexed, since a writer parses the file for
    /// one change.
    enum class Use { Reading, Editing };

    static IniDocument Parse(std::string_view bytes, Use use = Use::Reading);
    std::string Serialize() const;

    /// The value of the key in the first section of that name, or null.
    const std::string* FindValue(std::string_view section, std::string_view key) const;
    /// True when a section of that name exists.
    bool HasSection(std::string_view section) const;
    /// Every section header in file order.
    std::vector<std::string> SectionNames() const;
    /// The keys of the first section of that name in file order.
    std::vector<std::string> KeyNames(std::string_view section) const;
    /// The lines of the first section of that name that are not blank, blanks trimmed at both
    /// ends and otherwise as written (comments included), in file order.
    std::vector<std::string> SectionLines(std::string_view section) const;
    /// The encoding the file is written in.
    IniEncoding Encoding() const { return m_encoding; }

    /// Sets the key in the first section of that name (its first entry; a missing entry goes
    /// behind the section's last line that is not blank, a missing section to the end).
    /// False when nothing changed.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    /// Removes every entry of the key in the first section of that name.
    bool RemoveKey(std::string_view section, std::string_view key);
    /// Removes every section of that name with all its lines.
    bool RemoveSection(std::string_view section);
    /// Makes the lines the whole content of the first section of that name (the blank lines
    /// that end it stay, to keep it apart from the next section); a missing section goes to
    /// the end. False when nothing changed.
    bool ReplaceSectionLines(std::string_view section, const std::vector<std::string>& lines);

private:
    struct SectionIndex {
        size_t line = 0;                              ///< header line
        std::unordered_map<std::string, size_t> keys; ///< folded key -> first entry line
    };

    void AddParsedLine(std::string_view text, std::string_view ending);
    void BuildIndex();
    const SectionIndex* FindSection(std::string_view section) const;
    /// The line of the key's first entry in the section of that header line, or npos.
    size_t FindEntry(size_t header, std::string_view key) const;
    size_t SectionEnd(size_t header) const;
    /// The end of the section's content: behind its last line that is not blank.
    size_t ContentEnd(size_t header) const;
    std::string LineEnding() const;
    void InsertLine(size_t position, IniLine line);

    std::vector<IniLine> m_lines;
    IniEncoding m_encoding = IniEncoding::Ansi;
    bool m_indexKeys = true;
    std::unordered_map<std::string, SectionIndex> m_sections; ///< folded name -> first section
};

/// Blanks (spaces and tabs) removed at both ends.
std::string_view TrimBlanks(std::string_view text);

} // namespace krd::ini
