// DriveMap.cpp: the translation between the Windows-form paths the library speaks and the Linux
// paths behind them (Z: is the root, C: the prefix's drive_c), and the case-insensitive lookup.
#include <krd/platform/system/detail/DriveMap.h>

#include <krd/platform/base/detail/Cp1252.h>
#include <krd/platform/base/detail/Utf16.h>
#include <krd/platform/system/detail/Prefix.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace krd {
namespace {

bool IsSeparator(char ch) {
    return ch == '/' || ch == '\\';
}

bool HasDrivePrefix(std::string_view path) {
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

std::vector<std::string> SplitComponents(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

/// Appends the components of rest to root, each after the separator, resolving "." and ".."
/// by text below the root, which ".." never leaves (as Windows does). Both "/" and "\" end a
/// component. Returns the number of components kept. One pass, no list of parts: a path is
/// translated at every file call.
size_t AppendComponents(std::string& result, std::string_view rest, char separator) {
    size_t kept = 0;
    for (size_t start = 0; start < rest.size();) {
        size_t end = rest.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = rest.size();
        const std::string_view part = rest.substr(start, end - start);
        if (part == "..") {
            if (kept > 0) {
                result.resize(result.rfind(separator));
                --kept;
            }
        } else if (!part.empty() && part != ".") {
            result += separator;
            result += part;
            ++kept;
        }
        start = end + 1;
    }
    return kept;
}

std::string JoinNormalised(const std::string& root, std::string_view relative, bool keepTrailing) {
    std::string result = root;
    const size_t kept = AppendComponents(result, relative, '/');
    if (result.empty())
        return "/";
    if (keepTrailing && kept > 0)
        result += "/";
    return result;
}

// The Linux root and the rest of an absolute Linux path, split at the drive folder the path
// lies in, so that ".." never climbs out of drive C: into the prefix.
std::string NormaliseHost(std::string_view absolute, bool keepTrailing) {
    const std::string& driveC = DriveCFolder();
    if (absolute.substr(0, driveC.size()) == driveC &&
        (absolute.size() == driveC.size() || absolute[driveC.size()] == '/'))
        return JoinNormalised(driveC, absolute.substr(driveC.size()), keepTrailing);
    return JoinNormalised("", absolute, keepTrailing);
}

char CurrentDriveLetter(const std::string& currentFolder) {
    const std::string& driveC = DriveCFolder();
    if (currentFolder.substr(0, driveC.size()) == driveC &&
        (currentFolder.size() == driveC.size() || currentFolder[driveC.size()] == '/'))
        return 'C';
    return 'Z';
}

std::u16string FoldedName(std::string_view utf8) {
    std::u16string units;
    if (!utf16::FromUtf8(utf8, units, true)) {
        // Not UTF-8: compare the bytes themselves.
        units.assign(utf8.begin(), utf8.end());
        return units;
    }
    for (char16_t& unit : units)
        unit = utf16::FoldCase(unit);
    return units;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The entry of the folder whose name equals the wanted one without regard to case.
std::optional<std::string> FindEntryIgnoringCase(const std::string& folder,
                                                 const std::string& name) {
    DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (dir == nullptr)
        return std::nullopt;
    const std::u16string wanted = FoldedName(name);
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view candidate = entry->d_name;
        if (candidate == "." || candidate == "..")
            continue;
        if (FoldedName(candidate) == wanted && (!best || candidate < *best))
            best = std::string(candidate);
    }
    ::closedir(dir);
    return best;
}

} // namespace

std::string_view MappedDriveLetters() {
    return "CZ";
}

std::optional<std::string> DriveRoot(char letter) {
    switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'C':
        return DriveCFolder();
    case 'Z':
        return std::string();
    default:
        return std::nullopt;
    }
}

std::string CurrentHostFolder() {
    std::string buffer(4096, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return "/";
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

std::string HostPath(std::string_view windowsPath) {
    return HostPathFromUtf8(Utf8FromAnsi(windowsPath));
}

std::string HostPathFromUtf8(std::string_view windowsPath) {
    if (windowsPath.empty())
        return std::string();
    const bool linuxAbsolute = windowsPath[0] == '/';
    const bool rooted = IsSeparator(windowsPath[0]);
    if (rooted && windowsPath.size() >= 2 && IsSeparator(windowsPath[1])) {
        // "\\?\C:\..." is the long form of a drive path; other UNC names reach no share here.
        if (windowsPath.size() >= 4 && windowsPath[2] == '?' && IsSeparator(windowsPath[3]) &&
            HasDrivePrefix(windowsPath.substr(4)))
            return HostPathFromUtf8(windowsPath.substr(4));
        return std::string();
    }
    std::string path(windowsPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    const bool keepTrailing = path.size() > 1 && path.back() == '/';

    if (linuxAbsolute)
        return NormaliseHost(path, keepTrailing);
    if (HasDrivePrefix(windowsPath)) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
        const std::optional<std::string> root = DriveRoot(letter);
        if (!root)
            return std::string();
        std::string_view rest = std::string_view(path).substr(2);
        if (!rest.empty() && rest[0] == '/')
            return JoinNormalised(*root, rest, keepTrailing);
        const std::string current = CurrentHostFolder();
        if (CurrentDriveLetter(current) == letter)
            return NormaliseHost(current + "/" + std::string(rest), keepTrailing);
        return JoinNormalised(*root, rest, keepTrailing);
    }
    const std::string current = CurrentHostFolder();
    if (rooted)
        return JoinNormalised(*DriveRoot(CurrentDriveLetter(current)), path, keepTrailing);
    return NormaliseHost(current + "/" + path, keepTrailing);
}

std::string ResolveCase(std::string_view hostPath) {
    std::string path(hostPath);
    if (path.empty() || path[0] != '/' || Exists(path))
        return path;
    const bool trailing = path.size() > 1 && path.back() == '/';
    const std::vector<std::string> parts = SplitComponents(path);
    std::string resolved;
    size_t index = 0;
    for (; index < parts.size(); ++index) {
        const std::string candidate = resolved + "/" + parts[index];
        if (Exists(candidate)) {
            resolved = candidate;
            continue;
        }
        const std::optional<std::string> match = FindEntryIgnoringCase(resolved, parts[index]);
        if (!match)
            break;
        resolved += "/" + *match;
    }
    for (; index < parts.size(); ++index)
        resolved += "/" + parts[index];
    if (resolved.empty() || trailing)
        resolved.push_back('/'); // the root alone, or the trailing separator kept
    return resolved;
}

std::string ResolvedHostPath(std::string_view windowsPath) {
    return ResolveCase(HostPath(windowsPath));
}

std::string WindowsPathUtf8(std::string_view hostPath) {
    std::string absolute(hostPath);
    if (absolute.empty() || absolute[0] != '/')
        absolute = CurrentHostFolder() + "/" + absolute;
    const bool keepTrailing = absolute.size() > 1 && absolute.back() == '/';
    const std::string path = NormaliseHost(absolute, keepTrailing);
    const std::string& driveC = DriveCFolder();
    std::string windows;
    if (path.substr(0, driveC.size()) == driveC &&
        (path.size() == driveC.size() || path[driveC.size()] == '/')) {
        windows = "C:" + path.substr(driveC.size());
        if (windows.size() == 2)
            windows += "/";
    } else {
        windows = "Z:" + path;
    }
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

CString WindowsPath(std::string_view hostPath) {
    return AnsiFromUtf8(WindowsPathUtf8(hostPath));
}

namespace {

// Joins root (e.g. "C:" or "\\server\share") and the components of rest, resolving "." and
// "..", with "\" separators.
std::string JoinWindowsComponents(std::string_view root, std::string_view rest, bool keepTrailing) {
    std::string result(root);
    if (AppendComponents(result, rest, '\\') == 0 || keepTrailing)
        result += "\\";
    return result;
}

std::string CurrentWindowsFolder() {
    return WindowsPath(CurrentHostFolder()).StdString();
}

// The full form of a Windows path ("C:\x", "\x", "x", "\\server\share\x") by text.
std::string JoinedWindowsPath(std::string_view path) {
    const bool keepTrailing = IsSeparator(path.back());
    if (IsSeparator(path[0]) && path.size() > 1 && IsSeparator(path[1])) {
        // UNC: \\server\share stays the root that ".." cannot leave.
        const size_t server = path.find_first_of("\\/", 2);
        const size_t share =
            server == std::string_view::npos ? server : path.find_first_of("\\/", server + 1);
        if (share == std::string_view::npos)
            return JoinWindowsComponents("", path, keepTrailing);
        std::string root(path.substr(0, share));
        std::replace(root.begin(), root.end(), '/', '\\');
        return JoinWindowsComponents(root, path.substr(share), keepTrailing);
    }
    if (HasDrivePrefix(path)) {
        const std::string drive(
            1, static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))));
        std::string_view rest = path.substr(2);
        if (!rest.empty() && IsSeparator(rest[0]))
            return JoinWindowsComponents(drive + ":", rest, keepTrailing);
        const std::string current = CurrentWindowsFolder();
        if (!current.empty() && current[0] == drive[0])
            return JoinWindowsComponents(drive + ":", current.substr(2) + "\\" + std::string(rest),
                                         keepTrailing);
        return JoinWindowsComponents(drive + ":", rest, keepTrailing);
    }
    const std::string current = CurrentWindowsFolder();
    if (IsSeparator(path[0]))
        return JoinWindowsComponents(current.substr(0, 2), path, keepTrailing);
    return JoinWindowsComponents(current.substr(0, 2), current.substr(2) + "\\" + std::string(path),
                                 keepTrailing);
}

// Windows drops the dots and blanks that end the last component ("plan.dat. " is "plan.dat",
// "x\..." is "x\"); never the separator before it, so a root stays a root.
void TrimLastComponentEnd(std::string& full) {
    const size_t lastKept = full.find_last_not_of(". ");
    size_t length = lastKept == std::string::npos ? 0 : lastKept + 1;
    if (const size_t separator = full.find_last_of('\\'); separator != std::string::npos)
        length = std::max(length, separator + 1);
    full.resize(length);
}

} // namespace

CString FullWindowsPath(std::string_view path) {
    if (path.empty())
        return CString();
    if (path[0] == '/' && !(path.size() > 1 && path[1] == '/'))
        return WindowsPath(HostPath(path)); // a Linux name keeps its dots and blanks
    std::string full = JoinedWindowsPath(path);
    // A separator at the end keeps the component before it as it is, as on Windows.
    if (!IsSeparator(path.back()))
        TrimLastComponentEnd(full);
    return CString(std::move(full));
}

bool HasInvalidNameCharacters(std::string_view windowsPath) {
    std::string_view path = windowsPath;
    if (path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) && path[2] == '?' &&
        IsSeparator(path[3]))
        path.remove_prefix(4);
    if (HasDrivePrefix(path))
        path.remove_prefix(2);
    for (const char ch : path) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || ch == '<' || ch == '>' || ch == '"' || ch == '|' || ch == '?' ||
            ch == '*' || ch == ':')
            return true;
    }
    return false;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return FoldedName(a) == FoldedName(b);
}

namespace {
/// Paths are mostly plain ASCII, which is the same text in both code pages.
bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}
} // namespace

std::string Utf8FromAnsi(std::string_view text) {
    if (IsAscii(text))
        return std::string(text);
    std::u16string units;
    units.reserve(text.size());
    for (const char ch : text)
        units.push_back(cp1252::ToUnicode(static_cast<unsigned char>(ch)));
    std::string utf8;
    utf16::ToUtf8(units, utf8);
    return utf8;
}

CString AnsiFromUtf8(std::string_view text) {
    if (IsAscii(text))
        return CString(text);
    std::u16string units;
    utf16::FromUtf8(text, units, false);
    std::string ansi;
    ansi.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const int byte = cp1252::FromUnicode(units[i]);
        ansi.push_back(byte < 0 ? '?' : static_cast<char>(byte));
        if (utf16::IsHighSurrogate(units[i]) && i + 1 < units.size() &&
            utf16::IsLowSurrogate(units[i + 1]))
            ++i;
    }
    return CString(std::move(ansi));
}

} // namespace krd
