// IniBench.cpp: cost of one INI lookup in a file of 1,000 lines, from the per-process parse
// cache (which still sees every change of the file) and with the file read and parsed anew.
#include <krd/krd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// 1,000 lines: 20 sections of 49 entries and a few comments.
std::string WriteIniFile(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int section = 0; section < 20; ++section) {
        out << "[Abschnitt" << section << "]\r\n";
        for (int key = 0; key < 49; ++key)
            out << "Schluessel" << key << " = Wert " << section << "/" << key << "\r\n";
    }
    return path;
}

std::string BenchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder =
        std::string(tmp != nullptr ? tmp : "/tmp") + "/krd-ini-bench-" + std::to_string(::getpid());
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

void Lookup(benchmark::State& state, const std::string& file) {
    char buffer[64];
    const DWORD length = GetPrivateProfileStringA("abschnitt17", "SCHLUESSEL33", "", buffer,
                                                  sizeof(buffer), file.c_str());
    if (length != 10)
        state.SkipWithError("lookup failed");
    benchmark::DoNotOptimize(buffer);
}

void BM_IniLookupCached(benchmark::State& state) {
    const std::string file = WriteIniFile(BenchFolder() + "/cached.ini");
    for (auto _ : state)
        Lookup(state, file);
}
BENCHMARK(BM_IniLookupCached);

// For comparison: the one stat of the file that a cached lookup must make to see changes.
void BM_FileStatBaseline(benchmark::State& state) {
    const std::string file = WriteIniFile(BenchFolder() + "/stat.ini");
    struct stat info {};
    for (auto _ : state) {
        ::stat(file.c_str(), &info);
        benchmark::DoNotOptimize(info);
    }
}
BENCHMARK(BM_FileStatBaseline);

// More files than the cache keeps, read in turn: every lookup opens, reads and parses a file.
void BM_IniLookupUncached(benchmark::State& state) {
    const std::string folder = BenchFolder();
    std::vector<std::string> files;
    for (int i = 0; i < 24; ++i)
        files.push_back(WriteIniFile(folder + "/uncached" + std::to_string(i) + ".ini"));
    size_t next = 0;
    for (auto _ : state) {
        Lookup(state, files[next]);
        next = (next + 1) % files.size();
    }
}
BENCHMARK(BM_IniLookupUncached);

} // namespace

BENCHMARK_MAIN();
