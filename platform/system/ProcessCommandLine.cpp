// ProcessCommandLine.cpp: splitting a Windows command line into words.
#include "ProcessCommandLine.h"

namespace krd {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

/// The program name at the start of the line; pos is left after it.
std::string ProgramWord(std::string_view line, size_t& pos) {
    // A leading quote makes everything up to the next quote the name, backslashes included: "C:\a
    // b\x.exe" -y gives C:\a b\x.exe; without a closing quote the rest of the line is the name.
    if (!line.empty() && line[0] == '"') {
        const size_t end = line.find('"', 1);
        if (end == std::string_view::npos) {
            pos = line.size();
            return std::string(line.substr(1));
        }
        pos = end + 1;
        return std::string(line.substr(1, end - 1));
    }
    // Unquoted, the name ends at the first blank or tab, and quotes inside it are kept literally.
    size_t end = 0;
    while (end < line.size() && !IsBlank(line[end]))
        ++end;
    pos = end;
    return std::string(line.substr(0, end));
}

/// One argument word starting at pos (not at a blank); pos is left after it.
std::string ArgumentWord(std::string_view line, size_t& pos) {
    std::string word;
    bool quoted = false;
    while (pos < line.size()) {
        const char c = line[pos];
        if (!quoted && IsBlank(c))
            break;
        if (c == '\\') {
            // A run of backslashes is counted as a whole because its meaning depends on whether a
            // quote follows: a\\\"b, with three backslashes, gives a\"b.
            size_t count = 0;
            while (pos < line.size() && line[pos] == '\\') {
                ++count;
                ++pos;
            }
            if (pos < line.size() && line[pos] == '"') {
                word.append(count / 2, '\\');
                // With an even count the quote is left in place for the branch below to open or
                // close a quoted part.
                if (count % 2 == 1) {
                    word += '"';
                    ++pos;
                }
            } else {
                word.append(count, '\\');
            }
            continue;
        }
        if (c == '"') {
            // Inside quotes a doubled quote is one literal quote and the part stays open, so
            // "a""b" gives a"b.
            if (quoted && pos + 1 < line.size() && line[pos + 1] == '"') {
                word += '"';
                pos += 2;
                continue;
            }
            quoted = !quoted;
            ++pos;
            continue;
        }
        word += c;
        ++pos;
    }
    return word;
}

} // namespace

// The first word always comes from ProgramWord, so even an empty line yields one empty word; an
// argument of just "" yields an empty word, while trailing blanks yield none.
std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> words;
    size_t pos = 0;
    words.push_back(ProgramWord(commandLine, pos));
    for (;;) {
        while (pos < commandLine.size() && IsBlank(commandLine[pos]))
            ++pos;
        if (pos >= commandLine.size())
            break;
        words.push_back(ArgumentWord(commandLine, pos));
    }
    return words;
}

} // namespace krd
