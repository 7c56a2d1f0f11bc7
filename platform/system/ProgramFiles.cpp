// ProgramFiles.cpp: where a program to start is found.
#include "ProgramFiles.h"

#include "HostFiles.h"

#include <krd/platform/system/detail/DriveMap.h>

#include <cstdlib>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace krd {
namespace {

// Gives the folder that holds the running executable, or an empty string when that executable's
// path is unknown, so that the search list then simply starts with the current folder.
std::string RunningProgramFolder() {
    const std::string& program = ExecutableHostPath();
    return program.empty() ? std::string() : HostParentFolder(program);
}

// A backslash, a slash or a colon (as in "C:tool.exe") means the name carries a folder, so it is
// mapped as given and never searched for.
bool HasFolder(std::string_view name) {
    return name.find_first_of("\\/:") != std::string_view::npos;
}

// Compares without regard to case, so "Tool.EXE" matches; the name must be longer than four
// characters, so ".exe" alone is never cut down to an empty name.
bool EndsWithExe(std::string_view name) {
    return name.size() > 4 && ::strncasecmp(name.data() + name.size() - 4, ".exe", 4) == 0;
}

/// The file as spelled (case resolved), else the same without ".exe".
std::optional<std::string> ExistingOrWithoutExe(const std::string& hostPath) {
    std::string resolved = ResolveCase(hostPath);
    if (IsRegularHostFile(resolved))
        return resolved;
    // "tool.exe" is tried as spelled first; only when no regular file has that name is "tool"
    // tried, each with its case resolved.
    if (EndsWithExe(hostPath)) {
        resolved = ResolveCase(hostPath.substr(0, hostPath.size() - 4));
        if (IsRegularHostFile(resolved))
            return resolved;
    }
    return std::nullopt;
}

} // namespace

bool IsRegularHostFile(const std::string& hostPath) {
    struct stat info {};
    // An empty path is rejected before stat is called; stat follows symbolic links, so a link to a
    // regular file counts as one.
    return !hostPath.empty() && ::stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> ProgramSearchFolders() {
    std::vector<std::string> folders;
    if (std::string folder = RunningProgramFolder(); !folder.empty())
        folders.push_back(std::move(folder));
    // The current folder comes after the running program's folder, so a program lying beside the
    // running one wins over one of the same name in the current folder.
    folders.push_back(CurrentHostFolder());
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    // Only absolute entries are kept: for "/usr/bin::bin:/opt" the loop keeps "/usr/bin", skips ""
    // and "bin", and keeps "/opt" before it breaks at the last entry, which has no colon.
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        // An empty entry of PATH would mean the current folder, which is searched already.
        if (!folder.empty() && folder.front() == '/')
            folders.emplace_back(folder);
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return folders;
}

std::optional<std::string> FindProgramFile(std::string_view name) {
    if (name.empty())
        return std::nullopt;
    if (HasFolder(name)) {
        const std::string hostPath = HostPath(name);
        // An empty HostPath result means the name maps to no Linux path, and the search then gives
        // nullopt without trying any folder.
        return hostPath.empty() ? std::nullopt : ExistingOrWithoutExe(hostPath);
    }
    // A bare name is converted from Windows-1252 once here; the Linux search folders are joined to
    // it as UTF-8.
    const std::string utf8Name = Utf8FromAnsi(name);
    for (const std::string& folder : ProgramSearchFolders()) {
        // The root folder already ends in '/', so "/" plus "name" gives "/name" rather than
        // "//name".
        const std::string base = folder == "/" ? folder : folder + "/";
        if (auto found = ExistingOrWithoutExe(base + utf8Name))
            return found;
    }
    return std::nullopt;
}

} // namespace krd
