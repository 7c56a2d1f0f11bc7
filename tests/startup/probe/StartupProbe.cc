// StartupProbe.cc: a program of the family that prints the id of every registered message, one
// "name=id" line each, as the library registered it at load (or as a registration gives it for
// the library's internal messages).
#include "MessageNames.h"

#include <krd/platform/ui/RegisteredMessages.h>

#include <cstdio>

int main() {
    for (const auto& entry : krd::test::RegisteredNames()) {
        const unsigned int id =
            entry.exported != nullptr ? *entry.exported : RegisterWindowMessageA(entry.name);
        std::printf("%s=%u\n", entry.name, id);
    }
    return 0;
}
