// ProcessChild.cc: a program of ours for the process tests. The first argument says what it does:
//   exit <code>     ends through ExitProcess with the (hex or decimal) 32-bit code
//   return <code>   returns the code from main (the system keeps 8 bits)
//   sleep           waits until it is killed
//   report <file>   writes its arguments, its current folder, the variable KRD_TEST_VALUE and
//                   its open descriptors (number and target) into the file, one per line, then ends
//                   with 0
#include <krd/platform/system/Processes.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string OpenDescriptors() {
    std::string list;
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        const int own = ::dirfd(fds);
        while (dirent* entry = ::readdir(fds)) {
            if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own)
                continue;
            char target[4096] = "";
            const std::string link = std::string("/proc/self/fd/") + entry->d_name;
            const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
            target[length > 0 ? length : 0] = '\0';
            list += std::string("fd:") + entry->d_name + " " + target + "\n";
        }
        ::closedir(fds);
    }
    return list;
}

int Report(int argc, char** argv) {
    const std::string descriptors = OpenDescriptors();
    std::ofstream out(argv[2]);
    for (int i = 0; i < argc; ++i)
        out << "arg:" << argv[i] << "\n";
    char folder[4096] = "";
    if (::getcwd(folder, sizeof folder) != nullptr)
        out << "cwd:" << folder << "\n";
    const char* value = std::getenv("KRD_TEST_VALUE");
    out << "value:" << (value != nullptr ? value : "(none)") << "\n" << descriptors;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "exit" && argc > 2)
        ExitProcess(static_cast<UINT>(std::strtoul(argv[2], nullptr, 0)));
    if (mode == "return" && argc > 2)
        return static_cast<int>(std::strtoul(argv[2], nullptr, 0));
    if (mode == "sleep") {
        for (;;)
            ::pause();
    }
    if (mode == "report" && argc > 2)
        return Report(argc, argv);
    return 2;
}
