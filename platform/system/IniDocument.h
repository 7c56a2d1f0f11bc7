// IniDocument.h: an INI file as lines: what a reader sees in it and the edits a writer makes.
#pragma once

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
    std::string text;   ///< the line without its ending
    std::string ending; ///< "\r\n", "\n" or empty for a last line without one
    std::string name;   ///< section name or key, blanks trimmed
    std::string value;  ///< entry value, blanks trimmed and enclosing quotes removed
};

/// The whole file, parsed by the rules Windows applies to private-profile files: "[name]"
/// starts a section, "key=value" is an entry of the section above it, names and values have
/// their blanks (spaces, tabs) trimmed, a value in matching quotes ("..." or '...') loses
/// them, lines starting with ";" are comments, names match without regard to case. Entries
/// before the first section belong to no section and are not seen.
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

    /// Sets the key in the first section of that name (its first entry; a missing entry goes
    /// behind the section's last line that is not blank, a missing section to the end).
    /// False when nothing changed.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    /// Removes every entry of the key in the first section of that name.
    bool RemoveKey(std::string_view section, std::string_view key);
    /// Removes every section of that name with all its lines.
    bool RemoveSection(std::string_view section);

private:
    struct SectionIndex {
        size_t line = 0;                              ///< header line
        std::unordered_map<std::string, size_t> keys; ///< folded key -> first entry line
    };

    void BuildIndex();
    const SectionIndex* FindSection(std::string_view section) const;
    /// The line of the key's first entry in the section of that header line, or npos.
    size_t FindEntry(size_t header, std::string_view key) const;
    size_t SectionEnd(size_t header) const;
    std::string LineEnding() const;
    void InsertLine(size_t position, IniLine line);

    std::vector<IniLine> m_lines;
    bool m_indexKeys = true;
    std::unordered_map<std::string, SectionIndex> m_sections; ///< folded name -> first section
};

/// Blanks (spaces and tabs) removed at both ends.
std::string_view TrimBlanks(std::string_view text);

} // namespace krd::ini
