// IniTemporaryFiles.cpp: the hidden temporary files that INI writers put their new bytes in,
// and the removal of those that writers killed in the middle of a write left behind.
#include "IniTemporaryFiles.h"

#include "HostFiles.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <string_view>
#include <unistd.h>

namespace krd::ini {
namespace {

std::string FileNameOf(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

std::string FolderOf(const std::string& path) {
    const std::string folder = HostParentFolder(path);
    return folder == "/" ? folder : folder + "/";
}

// Reads the decimal digits at the front of text up to the stop character, which it removes.
bool TakeNumber(std::string_view& text, char stop, unsigned long long& number) {
    const size_t end = text.find(stop);
    if (end == 0 || end == std::string_view::npos || end > 19)
        return false;
    number = 0;
    for (const char ch : text.substr(0, end)) {
        if (ch < '0' || ch > '9')
            return false;
        number = number * 10 + static_cast<unsigned>(ch - '0');
    }
    text.remove_prefix(end + 1);
    return true;
}

// The process id in a temporary file name of the INI file, or 0 when the name is not one.
pid_t ProcessOfTemporary(std::string_view entry, const std::string& iniName) {
    const std::string prefix = "." + iniName + ".";
    if (entry.substr(0, prefix.size()) != prefix)
        return 0;
    entry.remove_prefix(prefix.size());
    unsigned long long process = 0;
    unsigned long long number = 0;
    if (!TakeNumber(entry, '.', process) || !TakeNumber(entry, '.', number) || entry != "tmp")
        return 0;
    return process > 0 && process <= static_cast<unsigned long long>(INT_MAX)
               ? static_cast<pid_t>(process)
               : 0;
}

bool ProcessExists(pid_t process) {
    // EPERM: it exists but belongs to someone else.
    return ::kill(process, 0) == 0 || errno == EPERM;
}

} // namespace

std::string TemporaryFileName(const std::string& iniPath) {
    static std::atomic<unsigned> counter{0};
    return FolderOf(iniPath) + "." + FileNameOf(iniPath) + "." + std::to_string(::getpid()) + "." +
           std::to_string(counter++) + ".tmp";
}

void RemoveStaleTemporaryFiles(const std::string& iniPath) {
    const std::string iniName = FileNameOf(iniPath);
    DIR* folder = ::opendir(FolderOf(iniPath).c_str());
    if (folder == nullptr)
        return; // the write that follows reports what is wrong with the folder
    while (const dirent* entry = ::readdir(folder)) {
        const pid_t process = ProcessOfTemporary(entry->d_name, iniName);
        // unlinkat without AT_REMOVEDIR removes a file or a link itself, never a folder, and
        // never follows a link.
        if (process != 0 && !ProcessExists(process))
            (void)::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

} // namespace krd::ini
