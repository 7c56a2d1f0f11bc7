// user_dirs.cpp: fuzzes the reader of user-dirs.dirs, the file that names the user's documents and
// desktop folders. A folder found must be an existing folder, named by an absolute Windows path
// without trailing "\" (but for a drive's root, "Z:\" or "C:\") that fits MAX_PATH, and never the
// home folder itself; a folder not found leaves an empty path. Both ways of asking (path, item)
// must agree.
#include <krd/platform/base.h>
#include <krd/platform/system/ShellFolders.h>

#include "FuzzSupport.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

std::string ConfigFolder() {
    static const std::string folder = [] {
        const std::string path = krd::fuzz::WorkFolder() + "/config";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

bool IsFolder(const std::string& linuxPath) {
    struct stat info {};
    return ::stat(linuxPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

/// The Linux path of a Z: path (the root) or a C: path (the prefix's drive_c, which the fuzz
/// environment names in KRD_PREFIX); empty for any other.
std::string LinuxPath(const std::string& windowsPath) {
    if (windowsPath.size() < 3 || windowsPath[1] != ':' || windowsPath[2] != '\\')
        return std::string();
    std::string root;
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(windowsPath[0])));
    if (drive == 'C') {
        const char* prefix = std::getenv("KRD_PREFIX");
        if (prefix == nullptr || prefix[0] != '/')
            return std::string();
        root = std::string(prefix) + "/drive_c";
    } else if (drive != 'Z') {
        return std::string();
    }
    std::string path = root + windowsPath.substr(2);
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

/// The path with "." and ".." resolved and without a trailing "/".
std::string Normal(const std::string& path) {
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

void CheckFolder(int id) {
    char path[MAX_PATH];
    std::memset(path, 'x', sizeof path);
    const HRESULT result = SHGetFolderPathA(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path);
    PIDLIST_ABSOLUTE item = nullptr;
    const HRESULT located = SHGetFolderLocation(nullptr, id, nullptr, 0, &item);
    krd::fuzz::Check(SUCCEEDED(result) == SUCCEEDED(located),
                     "path and item disagree whether the folder exists");
    if (FAILED(result)) {
        krd::fuzz::Check(path[0] == '\0' && item == nullptr, "a missing folder with a path");
        return;
    }
    char itemPath[MAX_PATH];
    krd::fuzz::Check(SHGetPathFromIDListA(item, itemPath) && std::strcmp(itemPath, path) == 0,
                     "path and item name different folders");
    ILFree(item);
    const std::string text(path, strnlen(path, sizeof path));
    krd::fuzz::Check(text.size() < MAX_PATH, "a folder path without its NUL");
    // A drive's root ("Z:\", or "C:\" for the prefix's drive_c) keeps its "\", as Windows
    // names it; any other folder ends without "\".
    const bool driveRoot = text.size() == 3 && text[1] == ':' && text[2] == '\\';
    krd::fuzz::Check(driveRoot || (text.size() > 3 && text.back() != '\\'),
                     "a folder path ending in \\ that is no drive root");
    const std::string linux = LinuxPath(text);
    krd::fuzz::Check(!linux.empty(), "a folder path that is not absolute");
    krd::fuzz::Check(IsFolder(linux), "a folder found that is none");
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        krd::fuzz::Check(Normal(linux) != Normal(home),
                         "the home folder itself given as a user folder");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The file is the fuzzer's own, never the user's: the configuration folder is the run's.
    ::setenv("XDG_CONFIG_HOME", ConfigFolder().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    krd::fuzz::WriteInput("config/user-dirs.dirs", data, size);
    for (int id : {CSIDL_PERSONAL, CSIDL_DESKTOPDIRECTORY, CSIDL_DESKTOP})
        CheckFolder(id);
    return 0;
}
