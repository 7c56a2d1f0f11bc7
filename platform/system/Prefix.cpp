// Prefix.cpp: where the prefix lives: the folder that holds drive_c and the registry store.
#include <krd/platform/system/detail/Prefix.h>

#include <cstdlib>
#include <sys/stat.h>

namespace krd {
namespace {

std::string LocatePrefix() {
    if (const char* prefix = std::getenv("KRD_PREFIX"); prefix != nullptr && *prefix != '\0')
        return prefix;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0')
        return std::string(data) + "/korvalis";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "/tmp") + "/.local/share/korvalis";
}

void MakeFolders(const std::string& path) {
    // Every missing component of the path, like mkdir -p.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        ::mkdir(part.c_str(), 0700);
        if (slash == std::string::npos)
            break;
    }
}

std::string MakePrefix() {
    std::string prefix = LocatePrefix();
    while (prefix.size() > 1 && prefix.back() == '/')
        prefix.pop_back();
    MakeFolders(prefix + "/drive_c/Windows");
    return prefix;
}

} // namespace

const std::string& PrefixFolder() {
    static const std::string prefix = MakePrefix();
    return prefix;
}

const std::string& DriveCFolder() {
    static const std::string driveC = PrefixFolder() + "/drive_c";
    return driveC;
}

} // namespace krd
