// trace.cpp: one trace line (the whole open-append-flush-close cycle) against the plain C loop
// that opens with "a", writes, flushes and closes per line.
#include <krd/diagnostics.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string TempFile(const char* name) {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder != nullptr ? folder : "/tmp") + "/" + name;
}

const char kLine[] = "15.03.2026 10:22:31.123 Dachflaeche berechnet: 42 Sparren, 3 Kehlen\n";

/// The Windows form of a Linux path, as the library names its trace files ("Z:\tmp\x.out").
std::string WindowsForm(std::string path) {
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return "Z:" + path;
}

void TraceLine(benchmark::State& state) {
    const std::string path = TempFile("bench_trace.out");
    CTraceFileObject trace(WindowsForm(path).c_str());
    for (auto _ : state)
        trace.WriteBuffer(kLine);
    if (!trace.IsEnabled())
        state.SkipWithError("trace file disabled");
    std::remove(path.c_str());
}
BENCHMARK(TraceLine);

void PlainCAppend(benchmark::State& state) {
    const std::string path = TempFile("bench_plain.out");
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "a");
        std::fputs(kLine, file);
        std::fflush(file);
        std::fclose(file);
    }
    std::remove(path.c_str());
}
BENCHMARK(PlainCAppend);

} // namespace

BENCHMARK_MAIN();
