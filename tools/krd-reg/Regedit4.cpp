// Regedit4.cpp: the REGEDIT4 text form of registry keys, written for export and read for import.
#include "Regedit4.h"

#include <cstdio>
#include <memory>

namespace krdreg {
namespace {

// A hex line is broken only after a comma, once it has grown past this width, so a line can run a
// few characters over it before the break.
constexpr size_t kHexLineWidth = 76;

// Only backslash and the double quote are escaped, so a"b\c becomes "a\"b\\c"; line breaks pass
// through unchanged, which is why ExportTree refuses names that hold them.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char ch : text) {
        if (ch == '\\' || ch == '"')
            quoted += '\\';
        quoted += ch;
    }
    return quoted + "\"";
}

// True only for REG_SZ data whose single NUL, CR or LF byte is the last one. That final NUL is
// dropped when written and added back by ReadData. So "ab\0" fits, but "ab" with no NUL, "a\0b\0"
// or "a\nb\0" is written as hex(1) instead.
bool FitsQuotedString(const Value& value) {
    const std::string& data = value.data;
    return value.type == REG_SZ && !data.empty() && data.back() == '\0' &&
           data.find_first_of(std::string("\0\r\n", 3)) == data.size() - 1;
}

// Appends each byte as two lowercase digits after the given head, with commas between them. When a
// comma takes the line past the width, the line ends with "\" and CR LF, and the next one starts
// with two blanks. No comma follows the last byte, so the last line never ends in "\". Empty data
// leaves only the head, such as "x"=hex:.
std::string HexValue(std::string line, const std::string& data) {
    std::string text;
    for (size_t i = 0; i < data.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof(byte), "%02x", static_cast<unsigned char>(data[i]));
        line += byte;
        if (i + 1 < data.size()) {
            line += ',';
            if (line.size() > kHexLineWidth) {
                text += line + "\\\r\n";
                line = "  ";
            }
        }
    }
    return text + line;
}

// The default value, which has an empty name, is written as @. The form is chosen in this order:
// quoted string, dword, hex:, then hex(type): for everything else.
std::string ValueLine(const Value& value) {
    const std::string name = value.name.empty() ? "@" : Quoted(value.name);
    if (FitsQuotedString(value))
        return name + "=" + Quoted(value.data.substr(0, value.data.size() - 1));
    // Only exactly four bytes take the dword form. The stored order is low byte first and the
    // printed order is high byte first, so bytes 01 02 03 04 become dword:04030201. A REG_DWORD of
    // another size falls through to hex(4).
    if (value.type == REG_DWORD && value.data.size() == 4) {
        const auto* b = reinterpret_cast<const unsigned char*>(value.data.data());
        char number[24];
        std::snprintf(number, sizeof(number), "dword:%02x%02x%02x%02x", b[3], b[2], b[1], b[0]);
        return name + "=" + number;
    }
    if (value.type == REG_BINARY)
        return HexValue(name + "=hex:", value.data);
    char head[24];
    // The type is printed in hex: a REG_SZ that does not fit a quoted string gives hex(1):, and
    // REG_QWORD (11) gives hex(b):.
    std::snprintf(head, sizeof(head), "=hex(%x):", static_cast<unsigned>(value.type));
    return HexValue(name + head, value.data);
}

// ---- reading ----

struct Cursor {
    // A reference to the caller's string, so a Cursor must not outlive the line it reads.
    const std::string& line;
    size_t pos = 0;
    bool AtEnd() const { return pos >= line.size(); }
    // Returns '\0' past the end so callers can test without a bounds check, though a real NUL byte
    // in the line looks the same.
    char Peek() const { return AtEnd() ? '\0' : line[pos]; }
    void SkipBlanks() {
        while (!AtEnd() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
    }
};

// Reads from an opening quote up to the first unescaped quote and leaves the cursor just after it.
// A backslash takes the next character literally, which undoes Quoted. A line that ends before the
// closing quote gives false.
bool ReadQuoted(Cursor& cursor, std::string& text) {
    if (cursor.Peek() != '"')
        return false;
    ++cursor.pos;
    text.clear();
    while (!cursor.AtEnd()) {
        char ch = cursor.line[cursor.pos++];
        if (ch == '"')
            return true;
        if (ch == '\\' && !cursor.AtEnd())
            ch = cursor.line[cursor.pos++];
        text += ch;
    }
    return false;
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// Blanks are removed first, because continued lines join with blanks between the digits. The rest
// must be pairs of hex digits separated by single commas, with no trailing comma. "01,02" gives
// two bytes, while "1,2" and "01,02," fail. Empty text gives no bytes and succeeds.
bool ReadHexBytes(const std::string& text, std::string& bytes) {
    bytes.clear();
    std::string compact;
    for (char ch : text)
        if (ch != ' ' && ch != '\t')
            compact += ch;
    if (compact.empty())
        return true;
    for (size_t pos = 0;;) {
        if (pos + 2 > compact.size())
            return false;
        const int high = HexDigit(compact[pos]);
        const int low = HexDigit(compact[pos + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes += static_cast<char>(high * 16 + low);
        pos += 2;
        if (pos == compact.size())
            return true;
        if (compact[pos++] != ',')
            return false;
    }
}

// The text is whatever follows "=" with blanks trimmed; a lone "-" asks to delete the value.
bool ReadData(const std::string& text, ImportStep& step) {
    if (text == "-") {
        step.kind = ImportStep::Kind::DeleteValue;
        return true;
    }
    step.kind = ImportStep::Kind::SetValue;
    if (!text.empty() && text.front() == '"') {
        std::string content;
        Cursor cursor{text};
        if (!ReadQuoted(cursor, content))
            return false;
        cursor.SkipBlanks();
        step.value.type = REG_SZ;
        // Puts back the terminating NUL that the export dropped, so a round trip keeps the same
        // bytes.
        step.value.data = content + '\0';
        // After the closing quote only blanks may follow; "x" y fails here.
        return cursor.AtEnd();
    }
    if (text.rfind("dword:", 0) == 0) {
        const std::string digits = text.substr(6);
        // At most eight digits keeps the number within 32 bits. The bytes are stored low byte
        // first, so dword:04030201 gives 01 02 03 04.
        if (digits.empty() || digits.size() > 8)
            return false;
        unsigned long number = 0;
        for (char ch : digits) {
            if (HexDigit(ch) < 0)
                return false;
            number = number * 16 + static_cast<unsigned long>(HexDigit(ch));
        }
        step.value.type = REG_DWORD;
        step.value.data.clear();
        for (int i = 0; i < 4; ++i)
            step.value.data += static_cast<char>((number >> (8 * i)) & 0xFF);
        return true;
    }
    if (text.rfind("hex:", 0) == 0) {
        step.value.type = REG_BINARY;
        return ReadHexBytes(text.substr(4), step.value.data);
    }
    if (text.rfind("hex(", 0) == 0) {
        const size_t close = text.find("):");
        // close == 4 means hex(): with no digits, and close > 12 means more than eight digits. For
        // hex(7): close is 5.
        if (close == std::string::npos || close == 4 || close > 12)
            return false;
        unsigned long type = 0;
        for (size_t i = 4; i < close; ++i) {
            if (HexDigit(text[i]) < 0)
                return false;
            type = type * 16 + static_cast<unsigned long>(HexDigit(text[i]));
        }
        step.value.type = static_cast<DWORD>(type);
        return ReadHexBytes(text.substr(close + 2), step.value.data);
    }
    return false;
}

// The name is either @, meaning the default value, or a quoted string. Blanks are allowed around
// "=", and trailing blanks of the data are cut before ReadData sees it.
bool ReadValueLine(const std::string& line, ImportStep& step) {
    Cursor cursor{line};
    if (cursor.Peek() == '@') {
        ++cursor.pos;
        step.value.name.clear();
    } else if (!ReadQuoted(cursor, step.value.name)) {
        return false;
    }
    cursor.SkipBlanks();
    if (cursor.Peek() != '=')
        return false;
    ++cursor.pos;
    cursor.SkipBlanks();
    std::string data = line.substr(cursor.pos);
    while (!data.empty() && (data.back() == ' ' || data.back() == '\t'))
        data.pop_back();
    return ReadData(data, step);
}

// Splits at LF and drops one CR before it. The <= test makes text ending in LF give a final empty
// line, and empty text gives one empty line: "a\r\nb\n" gives "a", "b", "".
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != text.npos;
}

} // namespace

// Every key is checked for line breaks in its path and value names, but its text is still
// appended. Any such break turns an otherwise successful walk into ERROR_INVALID_DATA. A WalkTree
// failure is returned as is, with the sections appended so far left in text.
LSTATUS ExportTree(const KeyName& key, std::string& text) {
    bool unwritable = false;
    const LSTATUS status = WalkTree(key, [&](const KeyName& name, HKEY handle) {
        const std::vector<Value> values = Values(handle);
        unwritable = unwritable || HasLineBreak(name.subPath);
        for (const Value& value : values)
            unwritable = unwritable || HasLineBreak(value.name);
        // A root is written only for its own values; every other key also when it is empty,
        // so that an import recreates it.
        if (name.subPath.empty() && values.empty())
            return;
        // Each section is the bracketed full path, one line per value and a blank line.
        text += "[" + name.Full() + "]\r\n";
        for (const Value& value : values)
            text += ValueLine(value) + "\r\n";
        text += "\r\n";
    });
    // REGEDIT4 has no way to write a line break in a name.
    return status == ERROR_SUCCESS && unwritable ? ERROR_INVALID_DATA : status;
}

// Leading blank lines are skipped. The first other line, trimmed, must be exactly REGEDIT4; an
// all-blank text reports the line after the last one.
bool ParseRegedit4(const std::string& text, std::vector<ImportStep>& steps, std::string& error) {
    steps.clear();
    const std::vector<std::string> lines = SplitLines(text);
    size_t index = 0;
    while (index < lines.size() && Trimmed(lines[index]).empty())
        ++index;
    if (index == lines.size() || Trimmed(lines[index]) != "REGEDIT4") {
        error = "line " + std::to_string(index + 1) + ": the text does not start with REGEDIT4";
        return false;
    }
    // Values may only follow a [key] line that creates a key; after [-key] a value line fails.
    bool haveKey = false;
    KeyName current;
    for (++index; index < lines.size(); ++index) {
        // The number is taken before continuation lines are joined, so an error points at the
        // first line of a continued value.
        const size_t number = index + 1;
        std::string line = Trimmed(lines[index]);
        // Long hex values go on over several lines, each but the last ending with "\".
        while (!line.empty() && line.back() == '\\' && line.front() != '[' &&
               index + 1 < lines.size()) {
            line.pop_back();
            line += Trimmed(lines[++index]);
        }
        if (line.empty() || line.front() == ';')
            continue;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(number) + ": " + what;
            return false;
        };
        if (line.front() == '[') {
            // The last "]" must be the final character, so "[a]b" fails.
            const size_t close = line.rfind(']');
            if (close == std::string::npos || close != line.size() - 1)
                return fail("a key line must end with ]");
            // [-path] removes the key, and a bare "[-" is read as a removal of "-" cut down to an
            // empty path.
            const bool remove = line.size() > 1 && line[1] == '-';
            const std::string path = line.substr(remove ? 2 : 1, close - (remove ? 2 : 1));
            // The store takes names as C strings: a NUL would cut the name short, and a removal
            // would remove the key named by the part before it.
            if (path.find('\0') != std::string::npos)
                return fail("a key name cannot hold a NUL byte");
            ImportStep step;
            if (!ParseKeyName(path, step.key))
                return fail("unknown root in " + path +
                            " (HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE)");
            // Removing a whole root is refused, which would otherwise wipe all of HKCU or HKLM.
            if (remove && step.key.subPath.empty())
                return fail("a root cannot be removed");
            step.kind = remove ? ImportStep::Kind::DeleteKey : ImportStep::Kind::CreateKey;
            steps.push_back(step);
            haveKey = !remove;
            current = step.key;
            continue;
        }
        if (line.front() != '@' && line.front() != '"')
            return fail("expected [key], \"name\"=value or @=value");
        if (!haveKey)
            return fail("a value needs a [key] line above it");
        ImportStep step;
        step.key = current;
        if (!ReadValueLine(line, step))
            return fail("cannot read the value (\"text\", dword:, hex:, hex(n): or -)");
        if (step.value.name.find('\0') != std::string::npos)
            return fail("a value name cannot hold a NUL byte");
        steps.push_back(std::move(step));
    }
    return true;
}

// Value steps go to the key from the latest CreateKey. ParseRegedit4 only accepts values after a
// creating [key] line, so parsed steps always have an open key. Deleting a missing key or value
// counts as success. Steps before a failure stay applied.
bool ApplyImport(const std::vector<ImportStep>& steps, std::string& error) {
    std::unique_ptr<OpenedKey> current;
    for (const ImportStep& step : steps) {
        LSTATUS status = ERROR_SUCCESS;
        switch (step.kind) {
        case ImportStep::Kind::CreateKey:
            // Replacing the pointer closes the previous key's handle before the next one is
            // opened.
            current = std::make_unique<OpenedKey>();
            status = current->Create(step.key);
            break;
        case ImportStep::Kind::DeleteKey:
            current.reset();
            status = DeleteTree(step.key);
            if (status == ERROR_FILE_NOT_FOUND)
                status = ERROR_SUCCESS;
            break;
        case ImportStep::Kind::SetValue:
            status = RegSetValueExA(current->Handle(), step.value.name.c_str(), 0, step.value.type,
                                    reinterpret_cast<const BYTE*>(step.value.data.data()),
                                    static_cast<DWORD>(step.value.data.size()));
            break;
        case ImportStep::Kind::DeleteValue:
            status = RegDeleteValueA(current->Handle(), step.value.name.c_str());
            if (status == ERROR_FILE_NOT_FOUND)
                status = ERROR_SUCCESS;
            break;
        }
        if (status != ERROR_SUCCESS) {
            error = step.key.Full() + ": " + ErrorText(status);
            return false;
        }
    }
    return true;
}

} // namespace krdreg
