// ShellFolders.cpp: the user's shell folders (documents, desktop, ...) by their CSIDL ids.
#include <krd/platform/system/ShellFolders.h>

#include <krd/platform/system/detail/DriveMap.h>
#include <krd/platform/system/detail/Prefix.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>

struct ITEMIDLIST {
    CString path;
};

namespace {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : "";
}

std::string EnvironmentFolder(const char* variable, const char* fallbackBelowHome) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/')
        return value;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + fallbackBelowHome;
}

// The value of XDG_<name>_DIR in user-dirs.dirs: "$HOME/..." or an absolute path, in quotes.
std::optional<std::string> UserDirectory(const std::string& name) {
    std::ifstream file(EnvironmentFolder("XDG_CONFIG_HOME", "/.config") + "/user-dirs.dirs");
    const std::string key = "XDG_" + name + "_DIR=";
    std::string line;
    std::optional<std::string> found;
    while (std::getline(file, line)) {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.find('\0') != std::string::npos)
            continue; // no path holds a NUL byte; the system calls would stop there
        if (value.compare(0, 5, "$HOME") == 0)
            value = HomeFolder() + value.substr(5);
        else if (value.empty() || value[0] != '/')
            continue;
        found = value;
    }
    return found;
}

bool IsFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

/// True when the two paths name the same folder as far as their texts tell ("$HOME/." is
/// the home folder too).
bool SameFolderName(const std::string& a, const std::string& b) {
    auto normal = [](const std::string& path) {
        return WithoutTrailingSlash(std::filesystem::path(path).lexically_normal().string());
    };
    return normal(a) == normal(b);
}

// The XDG folder of that name when one is configured. One that is the home folder itself
// counts as none, as the XDG tools take it.
std::string ConfiguredUserFolder(const std::string& name) {
    const std::optional<std::string> folder = UserDirectory(name);
    if (!folder)
        return std::string();
    std::string path = WithoutTrailingSlash(*folder);
    return SameFolderName(path, HomeFolder()) ? std::string() : path;
}

// Windows always has a documents folder, and programs put their files below it. An account
// without desktop setup has no XDG one: ~/Documents takes its place then.
std::string DocumentsFolder() {
    if (std::string configured = ConfiguredUserFolder("DOCUMENTS"); !configured.empty())
        return configured;
    const std::string home = WithoutTrailingSlash(HomeFolder());
    if (home.empty() || home[0] != '/')
        return std::string();
    return (home == "/" ? std::string() : home) + "/Documents";
}

enum class FolderLookup { found, missing, unknownId };

// The Linux folder of a CSIDL id; created when asked for and missing.
FolderLookup HostFolderOf(int folder, bool create, std::string& hostPath) {
    switch (folder & 0xFF) {
    case CSIDL_PERSONAL:
        hostPath = DocumentsFolder();
        break;
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        hostPath = ConfiguredUserFolder("DESKTOP");
        break;
    case CSIDL_APPDATA:
        hostPath = EnvironmentFolder("XDG_CONFIG_HOME", "/.config");
        break;
    case CSIDL_LOCAL_APPDATA:
        hostPath = EnvironmentFolder("XDG_DATA_HOME", "/.local/share");
        break;
    case CSIDL_PROFILE:
        hostPath = HomeFolder();
        break;
    case CSIDL_WINDOWS:
        hostPath = krd::DriveCFolder() + "/Windows";
        break;
    case CSIDL_CDBURN_AREA:
        return FolderLookup::missing;
    default:
        return FolderLookup::unknownId;
    }
    if (hostPath.empty())
        return FolderLookup::missing;
    if (create && !IsFolder(hostPath))
        ::mkdir(hostPath.c_str(), 0700);
    return IsFolder(hostPath) ? FolderLookup::found : FolderLookup::missing;
}

} // namespace

HRESULT SHGetFolderLocation(HWND /*owner*/, int folder, HANDLE /*token*/, DWORD /*reserved*/,
                            PIDLIST_ABSOLUTE* item) {
    if (item == nullptr)
        return E_INVALIDARG;
    *item = nullptr;
    std::string hostPath;
    switch (HostFolderOf(folder, (folder & CSIDL_FLAG_CREATE) != 0, hostPath)) {
    case FolderLookup::unknownId:
        return E_INVALIDARG;
    case FolderLookup::missing:
        return E_FAIL;
    case FolderLookup::found:
        break;
    }
    *item = new ITEMIDLIST{krd::WindowsPath(hostPath)};
    return S_OK;
}

BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE item, LPSTR path) {
    if (path == nullptr)
        return FALSE;
    path[0] = '\0';
    if (item == nullptr || item->path.GetLength() >= MAX_PATH)
        return FALSE;
    std::memcpy(path, item->path.GetString(), size_t(item->path.GetLength()) + 1);
    return TRUE;
}

void ILFree(PIDLIST_ABSOLUTE item) {
    delete item;
}

HRESULT SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD /*flags*/, LPSTR path) {
    if (path == nullptr)
        return E_INVALIDARG;
    path[0] = '\0';
    PIDLIST_ABSOLUTE item = nullptr;
    const HRESULT result = SHGetFolderLocation(owner, folder, token, 0, &item);
    if (FAILED(result))
        return result;
    const BOOL copied = SHGetPathFromIDListA(item, path);
    ILFree(item);
    return copied ? S_OK : E_FAIL;
}
