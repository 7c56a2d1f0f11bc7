// EditText.cpp: the text of an edit field as lines and positions: where lines start, how the
// caret moves by character, word and line, and how typed characters are filtered.
#include "EditText.h"

#include <krd/platform/base/detail/Cp1252.h>
#include <krd/platform/ui/Controls.h>

#include <algorithm>

namespace krd::ui {
namespace {

// Every byte above the space except DEL counts as part of a word, so punctuation and bytes from
// 0x80 up join words; only spaces and control characters separate them.
bool IsWordCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > ' ' && byte != 0x7F;
}

int Size(const std::string& text) {
    return static_cast<int>(text.size());
}

} // namespace

std::vector<EditLine> SplitLines(const std::string& text, bool multiLine) {
    std::vector<EditLine> lines;
    // A single-line field is one line even when the text holds breaks.
    if (!multiLine)
        return {EditLine{0, Size(text)}};
    int start = 0;
    for (int i = 0; i < Size(text); ++i) {
        if (text[static_cast<size_t>(i)] != '\n')
            continue;
        // The '\r' is dropped only when it lies inside this line: "ab\r\ncd" gives {0,2} and
        // {4,2}.
        const bool crlf = i > start && text[static_cast<size_t>(i) - 1] == '\r';
        lines.push_back(EditLine{start, i - start - (crlf ? 1 : 0)});
        start = i + 1;
    }
    // The last line is always added, so "ab\n" ends with an empty line {3,0}.
    lines.push_back(EditLine{start, Size(text) - start});
    return lines;
}

int LineOfPosition(const std::vector<EditLine>& lines, int position) {
    int line = 0;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<size_t>(i)].start <= position)
            line = i;
    return line;
}

int PreviousPosition(const std::string& text, int position) {
    if (position <= 0)
        return 0;
    position = std::min(position, Size(text));
    // "\r\n" is one step back: in "ab\r\n" position 4 goes to 2.
    if (position >= 2 && text.compare(static_cast<size_t>(position) - 2, 2, "\r\n") == 0)
        return position - 2;
    return position - 1;
}

int NextPosition(const std::string& text, int position) {
    if (position >= Size(text))
        return Size(text);
    if (text.compare(static_cast<size_t>(position), 2, "\r\n") == 0)
        return position + 2;
    return position + 1;
}

int PreviousWord(const std::string& text, int position) {
    position = std::clamp(position, 0, Size(text));
    // Skips separators, then the word itself: in "foo  bar" position 5 goes back to 0.
    while (position > 0 && !IsWordCharacter(text[static_cast<size_t>(position) - 1]))
        --position;
    while (position > 0 && IsWordCharacter(text[static_cast<size_t>(position) - 1]))
        --position;
    return position;
}

int NextWord(const std::string& text, int position) {
    position = std::clamp(position, 0, Size(text));
    // In "foo  bar", position 0 passes "foo" and the spaces and stops at 5.
    while (position < Size(text) && IsWordCharacter(text[static_cast<size_t>(position)]))
        ++position;
    while (position < Size(text) && !IsWordCharacter(text[static_cast<size_t>(position)]))
        ++position;
    return position;
}

std::pair<int, int> WordAt(const std::string& text, int position) {
    position = std::clamp(position, 0, Size(text));
    int start = position, end = position;
    // Between two separators the range is empty (start equals end).
    while (start > 0 && IsWordCharacter(text[static_cast<size_t>(start) - 1]))
        --start;
    while (end < Size(text) && IsWordCharacter(text[static_cast<size_t>(end)]))
        ++end;
    return {start, end};
}

char FilterTypedCharacter(char typed, long style) {
    const auto byte = static_cast<unsigned char>(typed);
    if ((style & ES_NUMBER) != 0 && (byte < '0' || byte > '9'))
        return 0;
    // When both case styles are set, upper case wins.
    if ((style & ES_UPPERCASE) != 0)
        return static_cast<char>(cp1252::ToUpper(byte));
    if ((style & ES_LOWERCASE) != 0)
        return static_cast<char>(cp1252::ToLower(byte));
    return typed;
}

} // namespace krd::ui
