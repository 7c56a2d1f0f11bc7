// KrdReg.cpp: krd-reg, the command line of the registry store: query, set, delete, export, import.
#include "Regedit4.h"
#include "RegistryTree.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace {

using namespace krdreg;

constexpr const char* kUsage =
    R"(Usage: krd-reg COMMAND ARGUMENTS

Reads and changes the registry store of the current prefix (the file registry.db in
$KRD_PREFIX, else in $XDG_DATA_HOME/korvalis, else in ~/.local/share/korvalis).

Commands:
  query KEY [NAME]          show the values and subkeys of KEY, or the one value NAME
  set KEY NAME TYPE DATA    store a value; KEY is created when missing
  delete KEY [NAME]         remove the value NAME, or KEY with everything below it
  export FILE [KEY]         write KEY (default: both roots) as REGEDIT4 text; FILE - is stdout
  import FILE               apply REGEDIT4 text; FILE - is stdin; nothing is changed when the
                            text has an error

KEY   HKEY_CURRENT_USER\path or HKEY_LOCAL_MACHINE\path (short: HKCU\path, HKLM\path).
NAME  a value name; "" is the key's default value.
TYPE  REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ (items separated by \0), REG_DWORD and REG_QWORD
      (decimal or 0x hexadecimal), REG_BINARY and REG_NONE (hex bytes such as 01,ff,00).

Names and texts on the command line are UTF-8; the store holds Windows-1252 text, and export
files are written (and import files read) in Windows-1252, as REGEDIT4 files are.
Exit status: 0 success, 1 failure, 2 wrong usage.
)";

// Returns 2, the exit status for wrong usage, after printing the problem and the full usage text.
int Usage(const std::string& problem) {
    std::cerr << "krd-reg: " << problem << "\n\n" << kUsage;
    return 2;
}

// Returns 1, the exit status for failure.
int Fail(const std::string& message) {
    std::cerr << "krd-reg: " << message << "\n";
    return 1;
}

// Text from the command line passes through here before it reaches the store, and ToTerminal
// converts store text before it is printed. Key and value names are therefore compared in the
// store's encoding.
std::string ToStore(const std::string& utf8) {
    return GetFromUTF8String(utf8.c_str()).StdString();
}
std::string ToTerminal(const std::string& text) {
    return GetAsUTF8String(CString(std::string_view(text))).StdString();
}

// False means the root was not recognized, and every caller reports that as wrong usage.
bool ParseKeyArgument(const std::string& text, KeyName& key) {
    return ParseKeyName(ToStore(text), key);
}

// Signs are rejected first because strtoull would accept "-1" and wrap it to the largest value.
// Base 0 reads 0x as hex and a leading 0 as octal, so "010" gives 8. Overflow sets errno, trailing
// characters leave end short of the terminator, and limit caps a DWORD at 0xFFFFFFFF.
bool ParseUnsigned(const std::string& text, unsigned long long limit, unsigned long long& value) {
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text.c_str(), &end, 0);
    return errno == 0 && *end == '\0' && value <= limit;
}

// Commas, spaces and colons are dropped first, so "01,ff,00", "01 ff 00" and "01ff00" all give the
// bytes 01 FF 00. An odd number of digits fails, and empty text gives no bytes.
bool ParseHex(const std::string& text, std::string& bytes) {
    std::string digits;
    for (char ch : text)
        if (ch != ',' && ch != ' ' && ch != ':')
            digits += ch;
    if (digits.size() % 2 != 0)
        return false;
    bytes.clear();
    for (size_t i = 0; i < digits.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = digits.substr(i, 2);
        const long byte = std::strtol(pair.c_str(), &end, 16);
        // A pair with a non-hex character, such as "0g", leaves end short and rejects the whole
        // text.
        if (*end != '\0')
            return false;
        bytes += static_cast<char>(byte);
    }
    return true;
}

// data receives the exact bytes to store, terminators included. The result is false only for
// numbers or hex that do not parse.
bool EncodeData(DWORD type, const std::string& text, std::string& data) {
    unsigned long long number = 0;
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        // The terminating NUL is part of the data, so the size passed to RegSetValueExA counts it.
        data = ToStore(text) + '\0';
        return true;
    case REG_MULTI_SZ: {
        data.clear();
        const std::string items = ToStore(text);
        size_t start = 0;
        // Items are split at the two characters backslash and 0, not at a NUL byte. "a\0b" becomes
        // a, NUL, b, NUL and a final NUL; empty text gives two NULs.
        for (size_t sep; (sep = items.find("\\0", start)) != std::string::npos; start = sep + 2)
            data += items.substr(start, sep - start) + '\0';
        data += items.substr(start) + '\0';
        data += '\0';
        return true;
    }
    case REG_DWORD:
    case REG_QWORD: {
        const bool wide = type == REG_QWORD;
        if (!ParseUnsigned(text, wide ? ~0ULL : 0xFFFFFFFFULL, number))
            return false;
        data.clear();
        // Little-endian, so 0x12345678 is stored as 78 56 34 12.
        for (int i = 0; i < (wide ? 8 : 4); ++i)
            data += static_cast<char>((number >> (8 * i)) & 0xFF);
        return true;
    }
    default:
        // REG_BINARY, REG_NONE and any other type take hex bytes.
        return ParseHex(text, data);
    }
}

std::string DescribeData(const Value& value) {
    const std::string& data = value.data;
    // Text stops at the first NUL, which hides the terminator and anything after it.
    if (value.type == REG_SZ || value.type == REG_EXPAND_SZ)
        return ToTerminal(data.substr(0, data.find('\0')));
    if (value.type == REG_MULTI_SZ) {
        std::string text = data;
        // Trailing NULs that end the list are removed and inner NULs are shown as \0, the same
        // form that set splits on.
        while (!text.empty() && text.back() == '\0')
            text.pop_back();
        std::string shown;
        for (char ch : text)
            shown += ch == '\0' ? std::string("\\0") : std::string(1, ch);
        return ToTerminal(shown);
    }
    // A number is shown only when the size fits the type; a REG_DWORD of any other length falls
    // through to hex. The bytes 78 56 34 12, read from the last byte down, print as "0x12345678
    // (305419896)".
    if ((value.type == REG_DWORD && data.size() == 4) ||
        (value.type == REG_QWORD && data.size() == 8)) {
        unsigned long long number = 0;
        for (size_t i = data.size(); i-- > 0;)
            number = (number << 8) | static_cast<unsigned char>(data[i]);
        std::ostringstream text;
        text << "0x" << std::hex << number << std::dec << " (" << number << ")";
        return text.str();
    }
    // All other data prints as lower-case hex pairs without separators, a form ParseHex also
    // accepts.
    std::string hex;
    for (unsigned char byte : data) {
        char pair[4];
        std::snprintf(pair, sizeof(pair), "%02x", byte);
        hex += pair;
    }
    return hex;
}

void PrintValue(const Value& value) {
    // The empty name is the key's default value.
    const std::string name = value.name.empty() ? "(default)" : ToTerminal(value.name);
    std::cout << "    " << name << "    " << TypeName(value.type) << "    " << DescribeData(value)
              << "\n";
}

int Query(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2)
        return Usage("query needs KEY and at most one NAME");
    KeyName key;
    if (!ParseKeyArgument(args[0], key))
        return Usage("unknown root in " + args[0]);
    OpenedKey opened;
    if (const LSTATUS status = opened.Open(key, KEY_READ); status != ERROR_SUCCESS)
        return Fail(args[0] + ": " + ErrorText(status));
    // With a NAME, only that value is printed. Without one, the output is the key's path, its
    // values, and then each subkey's full path.
    if (args.size() == 2) {
        Value value;
        if (const LSTATUS status = ReadValue(opened.Handle(), ToStore(args[1]), value);
            status != ERROR_SUCCESS)
            return Fail(args[0] + " value \"" + args[1] + "\": " + ErrorText(status));
        PrintValue(value);
        return 0;
    }
    std::cout << ToTerminal(key.Full()) << "\n";
    for (const Value& value : Values(opened.Handle()))
        PrintValue(value);
    for (const std::string& name : Subkeys(opened.Handle()))
        std::cout << ToTerminal(key.Full() + "\\" + name) << "\n";
    return 0;
}

int Set(const std::vector<std::string>& args) {
    if (args.size() != 4)
        return Usage("set needs KEY NAME TYPE DATA");
    KeyName key;
    if (!ParseKeyArgument(args[0], key))
        return Usage("unknown root in " + args[0]);
    DWORD type = REG_NONE;
    if (!TypeFromName(args[2], type))
        return Usage("unknown type " + args[2]);
    std::string data;
    if (!EncodeData(type, args[3], data))
        return Fail("\"" + args[3] + "\" is no valid " + TypeName(type) + " value");
    OpenedKey opened;
    // Type and data are checked before Create runs, so a rejected TYPE or DATA leaves the store
    // unchanged. Create is used because the key may not exist yet.
    LSTATUS status = opened.Create(key);
    if (status == ERROR_SUCCESS)
        status = RegSetValueExA(opened.Handle(), ToStore(args[1]).c_str(), 0, type,
                                reinterpret_cast<const BYTE*>(data.data()),
                                static_cast<DWORD>(data.size()));
    return status == ERROR_SUCCESS ? 0 : Fail(args[0] + ": " + ErrorText(status));
}

int Delete(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2)
        return Usage("delete needs KEY and at most one NAME");
    KeyName key;
    if (!ParseKeyArgument(args[0], key))
        return Usage("unknown root in " + args[0]);
    if (args.size() == 2) {
        OpenedKey opened;
        // Removing a value needs only KEY_SET_VALUE. The status reported is that of the open or of
        // the delete, whichever failed.
        LSTATUS status = opened.Open(key, KEY_SET_VALUE);
        if (status == ERROR_SUCCESS)
            status = RegDeleteValueA(opened.Handle(), ToStore(args[1]).c_str());
        return status == ERROR_SUCCESS
                   ? 0
                   : Fail(args[0] + " value \"" + args[1] + "\": " + ErrorText(status));
    }
    // Without a NAME the key goes together with its subtree. A bare root has an empty subPath and
    // is refused.
    if (key.subPath.empty())
        return Fail("a root cannot be deleted");
    const LSTATUS status = DeleteTree(key);
    return status == ERROR_SUCCESS ? 0 : Fail(args[0] + ": " + ErrorText(status));
}

int Export(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2)
        return Usage("export needs FILE and at most one KEY");
    // One key comes from the argument; when none is given, both roots are exported,
    // HKEY_LOCAL_MACHINE first.
    std::vector<KeyName> keys(1);
    if (args.size() == 2) {
        if (!ParseKeyArgument(args[1], keys[0]))
            return Usage("unknown root in " + args[1]);
    } else {
        ParseKeyName("HKEY_LOCAL_MACHINE", keys[0]);
        keys.emplace_back();
        ParseKeyName("HKEY_CURRENT_USER", keys[1]);
    }
    // The header and the blank line after it use CRLF, and ExportTree appends each tree to the
    // same text.
    std::string text = "REGEDIT4\r\n\r\n";
    for (const KeyName& key : keys) {
        const LSTATUS status = ExportTree(key, text);
        // ERROR_INVALID_DATA from ExportTree is reported as a line break in a name.
        if (status == ERROR_INVALID_DATA)
            return Fail("a name below " + ToTerminal(key.Full()) +
                        " holds a line break, which REGEDIT4 cannot carry");
        if (status != ERROR_SUCCESS)
            return Fail(ToTerminal(key.Full()) + ": " + ErrorText(status));
    }
    // The output is opened only after every tree has been exported, so a failed export leaves FILE
    // untouched.
    if (args[0] == "-") {
        std::cout << text;
        return std::cout.flush() ? 0 : Fail("cannot write to standard output");
    }
    std::ofstream out(args[0], std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the check makes a failure while flushing count as a write failure too.
    out.close();
    return out ? 0 : Fail("cannot write " + args[0]);
}

int Import(const std::vector<std::string>& args) {
    if (args.size() != 1)
        return Usage("import needs FILE");
    std::string text;
    // Input is read whole and in binary before any parsing.
    if (args[0] == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        std::ifstream in(args[0], std::ios::binary);
        if (!in)
            return Fail("cannot read " + args[0]);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<ImportStep> steps;
    std::string error;
    // The whole text is parsed into steps before anything is changed, so a syntax error imports
    // nothing. A failure inside ApplyImport is reported without that claim.
    if (!ParseRegedit4(text, steps, error))
        return Fail(args[0] + ", " + error + "; nothing was imported");
    if (!ApplyImport(steps, error))
        return Fail(args[0] + ": " + error);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage("no command given");
    const std::string command = argv[1];
    // Every argument after the command goes to the command's function, which checks its own
    // argument count.
    const std::vector<std::string> args(argv + 2, argv + argc);
    // Help goes to standard output with status 0, while the usage shown after an error goes to
    // standard error with status 2.
    if (command == "help" || command == "-h" || command == "--help") {
        std::cout << kUsage;
        return 0;
    }
    if (command == "query")
        return Query(args);
    if (command == "set")
        return Set(args);
    if (command == "delete")
        return Delete(args);
    if (command == "export")
        return Export(args);
    if (command == "import")
        return Import(args);
    return Usage("unknown command " + command);
}
