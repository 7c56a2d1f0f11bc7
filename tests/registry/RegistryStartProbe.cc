// RegistryStartProbe.cc: a program of the family that tells what its start read from the
// registry: whether it holds the store open ("store-open=0|1") and has the database library
// loaded ("database-loaded=0|1"), the start-trace setting
// ("trace-start=N"), and "name=id" for two messages the library registered at load and for
// each name given as an argument.
#include <krd/krd.h>

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <link.h>
#include <string>
#include <unistd.h>

namespace {

/// Whether a descriptor of this process points at the store's database file.
bool StoreIsOpen() {
    DIR* folder = ::opendir("/proc/self/fd");
    if (folder == nullptr)
        return true;
    bool open = false;
    while (const dirent* entry = ::readdir(folder)) {
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        if (length <= 0)
            continue;
        target[length] = '\0';
        const char* name = std::strrchr(target, '/');
        open = open || (name != nullptr && std::strcmp(name, "/registry.db") == 0);
    }
    ::closedir(folder);
    return open;
}

bool DatabaseLibraryLoaded() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "/libsqlite3.so"))
                *static_cast<bool*>(data) = true;
            return 0;
        },
        &found);
    return found;
}

} // namespace

int main(int argc, char** argv) {
    std::printf("store-open=%d\n", StoreIsOpen() ? 1 : 0);
    std::printf("database-loaded=%d\n", DatabaseLibraryLoaded() ? 1 : 0);
    std::printf("trace-start=%d\n", DoTraceProgrammStart());
    std::printf("KR ProgrammAenderung=%u\n", WM_GLOBAL_PROGRAMMUEBERWACHUNG);
    std::printf("KR WM_PREPARE_FOR_CLOSE_FRAME=%u\n", WM_PREPARE_FOR_CLOSE_FRAME);
    for (int i = 1; i < argc; ++i)
        std::printf("%s=%u\n", argv[i], RegisterWindowMessageA(argv[i]));
    return 0;
}
