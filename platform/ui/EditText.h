// EditText.h: the text of an edit field as lines and positions: where lines start, how the caret
// moves by character, word and line, and how typed characters are filtered.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace krd::ui {

/// One line of a multi-line text: the offset of its first byte and its length without the line
/// break ("\r\n", or a lone "\n").
struct EditLine {
    int start = 0;
    int length = 0;
};

/// The lines of the text; a text without breaks (and every single-line field) is one line.
std::vector<EditLine> SplitLines(const std::string& text, bool multiLine);
/// The index of the line that holds the position.
int LineOfPosition(const std::vector<EditLine>& lines, int position);

/// The position one character before or after, stepping over a line break as a whole.
int PreviousPosition(const std::string& text, int position);
int NextPosition(const std::string& text, int position);
/// The start of the word before the position, and the start of the next word after it.
int PreviousWord(const std::string& text, int position);
int NextWord(const std::string& text, int position);
/// The word around the position: [start, end).
std::pair<int, int> WordAt(const std::string& text, int position);

/// How the field's styles change a typed character: 0 when the field does not take it (a
/// letter in a number field), else the character in the field's case.
char FilterTypedCharacter(char typed, long style);

} // namespace krd::ui
