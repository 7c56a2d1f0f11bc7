// IniWriter.cc: helper process that writes its own keys into one INI file.
// Usage: krd_ini_writer FILE TAG COUNT. Exit code 0 when every write succeeded.
#include <krd/krd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    const std::string tag = argv[2];
    const int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i) {
        const std::string key = tag + "-" + std::to_string(i);
        if (!WritePrivateProfileStringA("Race", key.c_str(), std::to_string(i).c_str(), argv[1])) {
            std::fprintf(stderr, "%s: error %u\n", key.c_str(), GetLastError());
            return 1;
        }
    }
    return 0;
}
