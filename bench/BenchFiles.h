// BenchFiles.h: the data the archive and XML benchmarks work on, made in TMPDIR when they start.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>

namespace krd::bench {

/// A folder of this benchmark below TMPDIR, empty at the start.
inline std::string FreshFolder(const std::string& name) {
    const char* temp = std::getenv("TMPDIR");
    const std::filesystem::path folder =
        std::filesystem::path(temp != nullptr ? temp : "/tmp") / ("krd-bench-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

/// Text of roof-planning words with numbers: compresses the way the family's documents do.
inline std::string TextBytes(size_t size, unsigned seed) {
    static const char* const words[] = {"Dach",
                                        "Sparren",
                                        "Gaube",
                                        "Traufe",
                                        "First",
                                        "Ziegel",
                                        "Kehle",
                                        "Lattung",
                                        "Ortgang",
                                        "Fl\xC3\xA4"
                                        "che"};
    std::mt19937 random(seed);
    std::string text;
    text.reserve(size + 32);
    while (text.size() < size) {
        text += words[random() % 10];
        text += ' ';
        if (random() % 5 == 0)
            text += std::to_string(random() % 100000) + (random() % 9 == 0 ? "\n" : " ");
    }
    text.resize(size);
    return text;
}

/// Bytes that do not compress (already compressed pictures, archives).
inline std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

/// Runs a shell command; aborts the benchmark when it fails.
inline void MustRun(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "command failed: %s\n", command.c_str());
        std::abort();
    }
}

/// CPU seconds (user and system) that finished child processes have used so far. The machine
/// is shared, so a program run as a child is compared by its CPU time, like the benchmark's own
/// CPU column, and not only by the wall clock.
inline double ChildCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace krd::bench
