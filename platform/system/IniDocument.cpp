// IniDocument.cpp: an INI file as lines: what a reader sees in it and the edits a writer makes.
#include "IniDocument.h"

#include <krd/platform/system/detail/NameFolding.h>

#include <algorithm>

namespace krd::ini {
namespace {

// A value counts as quoted only when it has at least two characters and starts and ends with the
// same quote sign, and only one pair is removed: "\"a'" stays as written, "\"\"x\"\"" becomes
// "\"x\"".
std::string_view WithoutQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Every line keeps its raw text and ending; only kind, name and value are derived. A header
// without "]" takes the rest of the line as its name ("[abc" names "abc"), text after "]" is
// ignored ("[a] x" names "a"), and an entry splits at its first "=", so "a=b=c" has key "a" and
// value "b=c".
IniLine ParseLine(std::string_view text, std::string_view ending) {
    IniLine line;
    line.text = text;
    line.ending = ending;
    const std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty() || trimmed.front() == ';')
        return line;
    if (trimmed.front() == '[') {
        const size_t close = trimmed.find(']');
        line.kind = IniLine::Kind::Section;
        line.name =
            TrimBlanks(trimmed.substr(1, close == std::string_view::npos ? close : close - 1));
        return line;
    }
    const size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos)
        return line;
    line.kind = IniLine::Kind::Entry;
    line.name = TrimBlanks(trimmed.substr(0, equals));
    line.value = WithoutQuotes(TrimBlanks(trimmed.substr(equals + 1)));
    return line;
}

// The end of the text of the line that starts at start: its first CR or LF (a code unit of
// its own in UTF-16, where these bytes also occur inside other characters), or the end.
size_t LineTextEnd(std::string_view body, size_t start, IniEncoding encoding) {
    if (encoding != IniEncoding::Utf16Le) {
        const size_t end = body.find_first_of("\r\n", start);
        return end == std::string_view::npos ? body.size() : end;
    }
    // Steps by whole code units; a trailing odd byte is no unit, so the loop stops before it and
    // the line runs to the end of the body, leaving that byte to AddParsedLine.
    for (size_t offset = start; offset + 1 < body.size(); offset += 2) {
        const char16_t unit = CodeUnitAt(body, offset, encoding);
        if (unit == u'\r' || unit == u'\n')
            return offset;
    }
    return body.size();
}

// Behind the line break that starts at end: CR LF, LF, or a CR alone, which ends a line too.
size_t LineBreakEnd(std::string_view body, size_t end, IniEncoding encoding) {
    const size_t unit = CodeUnitSize(encoding);
    // At the end of the body there is no break, and returning the body's size ends the loop in
    // Parse. Example: in "a\r\nb" the first line ends at 1 with its break running to 3; the second
    // ends at 4, the size, with an empty ending.
    if (end + unit > body.size())
        return body.size();
    size_t next = end + unit;
    if (CodeUnitAt(body, end, encoding) == u'\r' && next + unit <= body.size() &&
        CodeUnitAt(body, next, encoding) == u'\n')
        next += unit;
    return next;
}

std::string EntryText(std::string_view key, std::string_view value) {
    std::string text(key);
    text += '=';
    text += value;
    return text;
}

} // namespace

std::string_view TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Lines are cut from the body behind the byte-order mark. An empty body gives no lines, and a file
// ending in a break has no empty last line. The index is built once all lines exist, so its line
// numbers are final.
IniDocument IniDocument::Parse(std::string_view bytes, Use use) {
    IniDocument document;
    document.m_indexKeys = use == Use::Reading;
    size_t markLength = 0;
    document.m_encoding = DetectEncoding(bytes, markLength);
    const std::string_view body = bytes.substr(markLength);
    for (size_t start = 0; start < body.size();) {
        const size_t end = LineTextEnd(body, start, document.m_encoding);
        const size_t next = LineBreakEnd(body, end, document.m_encoding);
        document.AddParsedLine(body.substr(start, end - start), body.substr(end, next - end));
        start = next;
    }
    document.BuildIndex();
    return document;
}

void IniDocument::AddParsedLine(std::string_view text, std::string_view ending) {
    // ANSI lines are parsed as their bytes; Unicode lines are parsed in their 8-bit form, and
    // their raw bytes are kept in stored for Serialize.
    if (m_encoding == IniEncoding::Ansi) {
        m_lines.push_back(ParseLine(text, ending));
        return;
    }
    // A UTF-16 file of odd length ends in half a code unit: no character, which the reader
    // skips; kept, it would shift every line written after it by one byte.
    if (m_encoding == IniEncoding::Utf16Le && text.size() % 2 != 0)
        text.remove_suffix(1);
    IniLine line = ParseLine(DecodeIniText(text, m_encoding), DecodeIniText(ending, m_encoding));
    line.stored = std::string(text);
    m_lines.push_back(std::move(line));
}

std::string IniDocument::Serialize() const {
    std::string bytes(ByteOrderMark(m_encoding));
    for (const IniLine& line : m_lines) {
        if (m_encoding == IniEncoding::Ansi) {
            bytes += line.text;
            bytes += line.ending;
            continue;
        }
        // Unchanged Unicode lines write their original bytes; lines built by an edit have no
        // stored bytes and are encoded from their 8-bit text.
        bytes += line.stored ? *line.stored : EncodeIniText(line.text, m_encoding);
        bytes += EncodeIniText(line.ending, m_encoding);
    }
    return bytes;
}

// Rebuilt from scratch after edits that insert or remove lines, because the index holds line
// numbers those edits shift.
void IniDocument::BuildIndex() {
    m_sections.clear();
    SectionIndex* current = nullptr;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const IniLine& line = m_lines[i];
        if (line.kind == IniLine::Kind::Section) {
            // Only the first section of a name is seen; later ones of the same name are not.
            const auto [it, inserted] = m_sections.try_emplace(FoldedName(line.name));
            // After a repeated header, and before the first header, current is null, so the
            // entries there are never indexed.
            current = inserted ? &it->second : nullptr;
            if (inserted)
                it->second.line = i;
        } else if (m_indexKeys && line.kind == IniLine::Kind::Entry && current != nullptr) {
            // Only in Reading mode; try_emplace keeps a key's first entry, so a repeat further
            // down is not seen.
            current->keys.try_emplace(FoldedName(line.name), i);
        }
    }
}

const IniDocument::SectionIndex* IniDocument::FindSection(std::string_view section) const {
    // A per-thread buffer keeps its capacity between lookups and lets several threads search one
    // shared cached document at once.
    thread_local std::string folded;
    folded.clear();
    AppendFoldedName(folded, TrimBlanks(section));
    const auto found = m_sections.find(folded);
    return found == m_sections.end() ? nullptr : &found->second;
}

const std::string* IniDocument::FindValue(std::string_view section, std::string_view key) const {
    const SectionIndex* index = FindSection(section);
    if (index == nullptr)
        return nullptr;
    // An Editing parse has no key index, so the section's lines are searched in order; both ways
    // give the key's first entry.
    if (!m_indexKeys) {
        const size_t line = FindEntry(index->line, key);
        return line == std::string_view::npos ? nullptr : &m_lines[line].value;
    }
    thread_local std::string folded;
    folded.clear();
    AppendFoldedName(folded, TrimBlanks(key));
    const auto found = index->keys.find(folded);
    return found == index->keys.end() ? nullptr : &m_lines[found->second].value;
}

// The search stops at the next header, so an entry of a later section of the same name never
// matches.
size_t IniDocument::FindEntry(size_t header, std::string_view key) const {
    const std::string_view trimmed = TrimBlanks(key);
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i)
        if (m_lines[i].kind == IniLine::Kind::Entry && SameFoldedName(m_lines[i].name, trimmed))
            return i;
    return std::string_view::npos;
}

bool IniDocument::HasSection(std::string_view section) const {
    return FindSection(section) != nullptr;
}

// Read from the lines, not the index, so repeated headers are listed each time.
std::vector<std::string> IniDocument::SectionNames() const {
    std::vector<std::string> names;
    for (const IniLine& line : m_lines)
        if (line.kind == IniLine::Kind::Section)
            names.push_back(line.name);
    return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    const SectionIndex* index = FindSection(section);
    if (index == nullptr)
        return names;
    const size_t end = SectionEnd(index->line);
    for (size_t i = index->line + 1; i < end; ++i)
        if (m_lines[i].kind == IniLine::Kind::Entry)
            names.push_back(m_lines[i].name);
    return names;
}

// Comments and lines without "=" are returned too; only lines blank after trimming are left out.
std::vector<std::string> IniDocument::SectionLines(std::string_view section) const {
    std::vector<std::string> lines;
    const SectionIndex* index = FindSection(section);
    if (index == nullptr)
        return lines;
    const size_t end = SectionEnd(index->line);
    for (size_t i = index->line + 1; i < end; ++i)
        if (const std::string_view text = TrimBlanks(m_lines[i].text); !text.empty())
            lines.emplace_back(text);
    return lines;
}

size_t IniDocument::SectionEnd(size_t header) const {
    size_t end = header + 1;
    while (end < m_lines.size() && m_lines[end].kind != IniLine::Kind::Section)
        ++end;
    return end;
}

// Example: header at 3, "a=1" at 4, a blank line at 5, next header at 6 gives 5, so additions go
// before the blank line; a section without content gives header + 1.
size_t IniDocument::ContentEnd(size_t header) const {
    size_t end = header + 1;
    const size_t sectionEnd = SectionEnd(header);
    for (size_t i = end; i < sectionEnd; ++i)
        if (!TrimBlanks(m_lines[i].text).empty())
            end = i + 1;
    return end;
}

std::string IniDocument::LineEnding() const {
    // New lines follow the file's own line ends; a new file gets those of Windows.
    for (const IniLine& line : m_lines)
        if (!line.ending.empty())
            return line.ending;
    return "\r\n";
}

void IniDocument::InsertLine(size_t position, IniLine line) {
    // The line before the new one must end, or the two would run together. A CR at the end of
    // its text stays text: behind it, a "\n" alone would make it half of a CR LF line end.
    if (position > 0 && m_lines[position - 1].ending.empty()) {
        IniLine& before = m_lines[position - 1];
        before.ending = !before.text.empty() && before.text.back() == '\r' ? "\r\n" : line.ending;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(position), std::move(line));
}

// The ending is taken before any insertion, so all lines added here share the file's ending.
bool IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    const std::string ending = LineEnding();
    const std::string_view trimmedKey = TrimBlanks(key);
    const std::string newText = EntryText(trimmedKey, value);
    const SectionIndex* index = FindSection(section);
    if (index == nullptr) {
        // A missing section is appended with its entry; InsertLine gives the former last line an
        // ending if it lacked one.
        InsertLine(m_lines.size(), ParseLine("[" + std::string(TrimBlanks(section)) + "]", ending));
        InsertLine(m_lines.size(), ParseLine(newText, ending));
        BuildIndex();
        return true;
    }
    if (const size_t found = FindEntry(index->line, trimmedKey); found != std::string_view::npos) {
        IniLine& line = m_lines[found];
        // The entry keeps the spelling of its key; only the text after "=" changes.
        const std::string text = EntryText(line.name, value);
        // The whole line is compared, so an entry written as "k = v" or with quotes is rewritten
        // as "k=v" and counts as a change even when its value already was v.
        if (line.text == text)
            return false;
        // The line count and the name stay the same, so the index still holds without a rebuild.
        line = ParseLine(text, line.ending);
        return true;
    }
    // The new key goes behind the section's last line that is not blank, keeping its trailing
    // blank lines before the next header.
    InsertLine(ContentEnd(index->line), ParseLine(newText, ending));
    BuildIndex();
    return true;
}

bool IniDocument::RemoveKey(std::string_view section, std::string_view key) {
    const SectionIndex* index = FindSection(section);
    if (index == nullptr)
        return false;
    const std::string_view trimmed = TrimBlanks(key);
    const size_t header = index->line;
    const size_t end = SectionEnd(header);
    size_t kept = header + 1;
    // Compacts the section in place: every line but the key's entries moves down to kept, and the
    // freed slots at its end are erased afterwards; kept equal to end means no entry matched.
    for (size_t i = header + 1; i < end; ++i) {
        const IniLine& line = m_lines[i];
        if (line.kind == IniLine::Kind::Entry && SameFoldedName(line.name, trimmed))
            continue;
        if (kept != i)
            m_lines[kept] = std::move(m_lines[i]);
        ++kept;
    }
    if (kept == end)
        return false;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(kept),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(end));
    BuildIndex();
    return true;
}

bool IniDocument::RemoveSection(std::string_view section) {
    const std::string_view trimmed = TrimBlanks(section);
    std::vector<IniLine> kept;
    bool removing = false;
    bool changed = false;
    for (IniLine& line : m_lines) {
        // Each header decides anew, so lines are dropped from every header of that name up to the
        // next header of another name; lines before the first header always stay.
        if (line.kind == IniLine::Kind::Section)
            removing = SameFoldedName(line.name, trimmed);
        if (removing) {
            changed = true;
            continue;
        }
        kept.push_back(std::move(line));
    }
    m_lines = std::move(kept);
    BuildIndex();
    return changed;
}

bool IniDocument::ReplaceSectionLines(std::string_view section,
                                      const std::vector<std::string>& lines) {
    const std::string ending = LineEnding();
    const SectionIndex* index = FindSection(section);
    size_t position = m_lines.size();
    if (index == nullptr) {
        InsertLine(position++, ParseLine("[" + std::string(TrimBlanks(section)) + "]", ending));
    } else {
        const size_t first = index->line + 1;
        const size_t end = ContentEnd(index->line);
        const auto sameText = [](const IniLine& line, const std::string& text) {
            return line.text == text;
        };
        // The four-iterator std::equal also compares counts, so nothing changes only when the
        // content lines match the new lines in number and text; trailing blank lines lie outside
        // this range and are kept.
        if (std::equal(m_lines.begin() + static_cast<std::ptrdiff_t>(first),
                       m_lines.begin() + static_cast<std::ptrdiff_t>(end), lines.begin(),
                       lines.end(), sameText))
            return false;
        // The old content is erased up to ContentEnd, and the new lines go where it began.
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(first),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(end));
        position = first;
    }
    for (const std::string& text : lines)
        InsertLine(position++, ParseLine(text, ending));
    BuildIndex();
    return true;
}

} // namespace krd::ini
