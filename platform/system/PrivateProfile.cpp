// PrivateProfile.cpp: the private-profile functions that read and write INI files.
#include <krd/platform/system/PrivateProfile.h>

#include "IniFileCache.h"
#include "IniFileWriter.h"
#include <krd/platform/system/detail/DriveMap.h>

#include <krd/platform/base/LastError.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using krd::ini::IniDocument;

// Windows looks for a bare file name (no folder part, no drive) in the Windows folder, where it
// keeps win.ini; every other name, relative ones like ".\app.ini" included, names the file a
// file function would open, so a program that keeps its file beside it finds it there.
std::string IniWindowsName(LPCSTR fileName) {
    const std::string_view name = fileName != nullptr ? fileName : "win.ini";
    if (name.find_first_of("\\/:") != std::string_view::npos)
        return std::string(name);
    return "C:\\Windows\\" + std::string(name);
}

// A path with drive and root ("C:\x", or a Linux path) names the same file whatever the
// current folder is, so its translation can be kept.
bool IsFullyQualified(std::string_view name) {
    return (name.size() >= 3 && name[1] == ':' && (name[2] == '\\' || name[2] == '/')) ||
           name.front() == '/';
}

std::string ResolveWindowsName(std::string_view name) {
    return krd::ResolvedHostPath(name);
}
std::string KeepHostPath(std::string_view path) {
    return std::string(path);
}

// A fully qualified name is cached as it is: translating it (a look at the current folder and
// at the path's entries) costs more than the cached read itself. Other names depend on the
// current folder and are translated for every read.
std::shared_ptr<const IniDocument> ReadDocument(LPCSTR fileName, DWORD& error) {
    if (fileName != nullptr && *fileName == '\0') {
        error = ERROR_ACCESS_DENIED; // no file has that name; Windows refuses it as well
        return nullptr;
    }
    const std::string windowsName = IniWindowsName(fileName);
    if (IsFullyQualified(windowsName))
        return krd::ini::ReadIniFile(windowsName, &ResolveWindowsName, error);
    return krd::ini::ReadIniFile(krd::ResolvedHostPath(windowsName), &KeepHostPath, error);
}

DWORD CopyText(std::string_view text, LPSTR buffer, DWORD size) {
    if (text.size() < size) {
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = '\0';
        return static_cast<DWORD>(text.size());
    }
    std::memcpy(buffer, text.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_MORE_DATA);
    return size - 1;
}

// Names, each with its NUL, and one more NUL at the end. A list that does not fit is cut and
// ends with two NULs, which callers walking it rely on.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
    std::string joined;
    for (const std::string& name : names) {
        joined += name;
        joined += '\0';
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    if (joined.size() + 1 <= size) {
        std::memcpy(buffer, joined.data(), joined.size());
        buffer[joined.size()] = '\0';
        if (joined.empty())
            buffer[1] = '\0';
        return static_cast<DWORD>(joined.size());
    }
    std::memcpy(buffer, joined.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    SetLastError(ERROR_MORE_DATA);
    return size - 2;
}

std::string_view DefaultText(LPCSTR text) {
    std::string_view value = text != nullptr ? text : "";
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    return value;
}

int DigitValue(char ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// A number the way Windows reads one from a profile: leading blanks and control characters
// skipped, an optional sign, then "0x" for hexadecimal, "0o" for octal or "0b" for binary
// digits (lower-case prefixes only), decimal ones otherwise, up to the first character that is
// no digit of the base. Accumulated in 32 bits with wrap-around, as Windows does.
UINT ParseProfileNumber(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) <= ' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        negative = text[pos++] == '-';
    UINT base = 10;
    if (pos + 1 < text.size() && text[pos] == '0') {
        const char prefix = text[pos + 1];
        base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 10;
        if (base != 10)
            pos += 2;
    }
    UINT value = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = DigitValue(text[pos]);
        if (digit < 0 || static_cast<UINT>(digit) >= base)
            break;
        value = value * base + static_cast<UINT>(digit);
    }
    return negative ? 0u - value : value;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != text.npos;
}

// Names and values that would not read back as written are refused rather than written.
bool CanBeWritten(LPCSTR section, LPCSTR key, LPCSTR value) {
    const std::string_view sectionText(section);
    if (HasLineBreak(sectionText) || sectionText.find(']') != std::string_view::npos)
        return false;
    if (key != nullptr) {
        const std::string_view keyText = krd::ini::TrimBlanks(key);
        if (HasLineBreak(keyText) || keyText.find('=') != std::string_view::npos ||
            (!keyText.empty() && (keyText.front() == '[' || keyText.front() == ';')))
            return false;
    }
    return value == nullptr || !HasLineBreak(value);
}

// The strings of a section's new content, each with its NUL, the list ended by an empty one.
// A string with a line break, or one that would start a section, would not read back as one
// line of the section: the whole list is refused then.
bool SplitSectionLines(LPCSTR list, std::vector<std::string>& lines) {
    for (LPCSTR line = list; *line != '\0'; line += std::strlen(line) + 1) {
        const std::string_view text(line);
        const std::string_view trimmed = krd::ini::TrimBlanks(text);
        if (HasLineBreak(text) || (!trimmed.empty() && trimmed.front() == '['))
            return false;
        lines.emplace_back(text);
    }
    return true;
}

// Changes the file under its lock. An empty name names no file: Windows refuses it rather
// than writing win.ini as it does for a null name.
BOOL EditFile(LPCSTR fileName, const std::function<bool(IniDocument&)>& edit) {
    if (fileName != nullptr && *fileName == '\0') {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const std::string path = krd::ResolvedHostPath(IniWindowsName(fileName));
    if (path.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    DWORD error = ERROR_SUCCESS;
    if (!krd::ini::UpdateIniFile(path, edit, error)) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                               LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
    if (lpReturnedString == nullptr || nSize == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DWORD error = ERROR_SUCCESS;
    const auto document = ReadDocument(lpFileName, error);
    SetLastError(document != nullptr ? ERROR_SUCCESS : error);
    if (lpAppName == nullptr)
        return CopyList(document ? document->SectionNames() : std::vector<std::string>{},
                        lpReturnedString, nSize);
    if (lpKeyName == nullptr)
        return CopyList(document ? document->KeyNames(lpAppName) : std::vector<std::string>{},
                        lpReturnedString, nSize);
    const std::string* value = document ? document->FindValue(lpAppName, lpKeyName) : nullptr;
    if (value != nullptr)
        return CopyText(*value, lpReturnedString, nSize);
    if (document != nullptr)
        SetLastError(ERROR_FILE_NOT_FOUND);
    return CopyText(DefaultText(lpDefault), lpReturnedString, nSize);
}

UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
    if (lpAppName == nullptr || lpKeyName == nullptr)
        return static_cast<UINT>(nDefault);
    DWORD error = ERROR_SUCCESS;
    const auto document = ReadDocument(lpFileName, error);
    const std::string* value = document ? document->FindValue(lpAppName, lpKeyName) : nullptr;
    if (value == nullptr || value->empty()) {
        SetLastError(document != nullptr ? ERROR_FILE_NOT_FOUND : error);
        return static_cast<UINT>(nDefault);
    }
    SetLastError(ERROR_SUCCESS);
    return ParseProfileNumber(*value);
}

BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                                LPCSTR lpFileName) {
    if (lpAppName == nullptr && lpKeyName == nullptr && lpString == nullptr)
        return TRUE; // Windows flushes its cache here; every write here is already on disk
    if (lpAppName == nullptr || !CanBeWritten(lpAppName, lpKeyName, lpString)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return EditFile(lpFileName, [&](IniDocument& document) {
        if (lpKeyName == nullptr)
            return document.RemoveSection(lpAppName);
        if (lpString == nullptr)
            return document.RemoveKey(lpAppName, lpKeyName);
        return document.SetValue(lpAppName, lpKeyName, lpString);
    });
}

DWORD GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize,
                                LPCSTR lpFileName) {
    if (lpReturnedString == nullptr || nSize == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (lpAppName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return CopyList({}, lpReturnedString, nSize);
    }
    DWORD error = ERROR_SUCCESS;
    const auto document = ReadDocument(lpFileName, error);
    SetLastError(document != nullptr ? ERROR_SUCCESS : error);
    return CopyList(document ? document->SectionLines(lpAppName) : std::vector<std::string>{},
                    lpReturnedString, nSize);
}

DWORD GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName) {
    if (lpszReturnBuffer == nullptr || nSize == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DWORD error = ERROR_SUCCESS;
    const auto document = ReadDocument(lpFileName, error);
    SetLastError(document != nullptr ? ERROR_SUCCESS : error);
    return CopyList(document ? document->SectionNames() : std::vector<std::string>{},
                    lpszReturnBuffer, nSize);
}

BOOL WritePrivateProfileSectionA(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName) {
    std::vector<std::string> lines;
    if (lpAppName == nullptr || !CanBeWritten(lpAppName, nullptr, nullptr) ||
        (lpString != nullptr && !SplitSectionLines(lpString, lines))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return EditFile(lpFileName, [&](IniDocument& document) {
        if (lpString == nullptr)
            return document.RemoveSection(lpAppName);
        return document.ReplaceSectionLines(lpAppName, lines);
    });
}
