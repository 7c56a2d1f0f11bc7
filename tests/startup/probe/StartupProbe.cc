// StartupProbe.cc: a program of the family that prints the id of every registered message, one
// "name=id" line each, as the library registered it at load (or as a registration gives it for
// the library's internal messages), then the id of each name given as an argument.
#include "MessageNames.h"

#include <krd/platform/ui/RegisteredMessages.h>

#include <cstdio>

int main(int argc, char** argv) {
    for (const auto& entry : krd::test::RegisteredNames()) {
        const unsigned int id =
            entry.exported != nullptr ? *entry.exported : RegisterWindowMessageA(entry.name);
        std::printf("%s=%u\n", entry.name, id);
    }
    for (int i = 1; i < argc; ++i)
        std::printf("%s=%u\n", argv[i], RegisterWindowMessageA(argv[i]));
    return 0;
}
