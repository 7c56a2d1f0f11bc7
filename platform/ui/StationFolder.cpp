// StationFolder.cpp: the folder of the window station shared by the user's processes of a prefix.
#include "StationFolder.h"

#include <krd/platform/system/detail/Prefix.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace krd::ui {
namespace {

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

/// Makes the folder if needed and accepts it only when it is a folder of ours that nobody else
/// can enter.
bool MakePrivateFolder(const std::string& path) {
    ::mkdir(path.c_str(), 0700);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 0777) != 0700 && ::chmod(path.c_str(), 0700) != 0)
        return false;
    return true;
}

std::string RuntimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/')
        return runtime;
    return "/tmp/krd-runtime-" + std::to_string(::geteuid());
}

} // namespace

std::optional<std::string> StationFolder() {
    const std::string runtime = RuntimeFolder();
    if (runtime.rfind("/tmp/krd-runtime-", 0) == 0 && !MakePrivateFolder(runtime))
        return std::nullopt;
    const std::string base = runtime + "/krd";
    if (!MakePrivateFolder(base))
        return std::nullopt;
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(Fnv1a(PrefixFolder())));
    const std::string folder = base + "/" + hash;
    if (!MakePrivateFolder(folder))
        return std::nullopt;
    return folder;
}

std::string SocketPath(const std::string& folder, unsigned long processId) {
    return folder + "/" + std::to_string(processId) + ".sock";
}

} // namespace krd::ui
