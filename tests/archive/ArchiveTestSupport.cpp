// ArchiveTestSupport.cpp: test data and tool runs of the archive tests.
#include "ArchiveTestSupport.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sys/wait.h>

namespace krd::test {

std::string MixedBytes(size_t size, unsigned seed) {
    static const char* const words[] = {"Dach",  "Sparren", "Gaube", "Traufe",
                                        "First", "Ziegel",  "Kehle"};
    std::mt19937 random(seed);
    std::string bytes;
    bytes.reserve(size);
    while (bytes.size() < size) {
        if (random() % 4 == 0) {
            for (int i = 0; i < 16; ++i)
                bytes.push_back(static_cast<char>(random()));
        } else {
            bytes += words[random() % 7];
            bytes.push_back(' ');
        }
    }
    bytes.resize(size);
    return bytes;
}

int RunCommand(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Output(const std::string& command) {
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return text;
    std::array<char, 4096> buffer{};
    size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        text.append(buffer.data(), got);
    ::pclose(pipe);
    return text;
}

} // namespace krd::test
