// bzip2_decompress.cpp: DecompressBzip2 of a 50 MB file against the bzip2 program's own
// low-memory decompression (bzip2 -d -s) of the same file.
#include <krd/archive/DecompressBzip2.h>

#include "BenchFiles.h"

#include <benchmark/benchmark.h>

namespace {

// 50u << 20 is 52,428,800 bytes, the uncompressed size used for the throughput figures.
constexpr size_t kPlainSize = 50u << 20;

struct Bzip2Data {
    std::string folder;
    std::string compressed;
};

/// 50 MB of mixed text and binary data, compressed by the bzip2 program.
const Bzip2Data& Data() {
    // A static local, built on the first call only, so both benchmarks share one compressed file
    // and the compressing is done before either timed loop.
    static const Bzip2Data data = [] {
        Bzip2Data made;
        made.folder = krd::bench::FreshFolder("bzip2");
        // Three quarters text with seed 1, and the rest, up to kPlainSize, random bytes with seed
        // 2.
        std::string plain = krd::bench::TextBytes(kPlainSize * 3 / 4, 1);
        plain += krd::bench::RandomBytes(kPlainSize - plain.size(), 2);
        krd::bench::WriteFile(made.folder + "/data", plain);
        // bzip2 replaces "data" with "data.bz2", which is why the path below adds the suffix.
        krd::bench::MustRun("bzip2 -9 '" + made.folder + "/data'");
        made.compressed = made.folder + "/data.bz2";
        return made;
    }();
    return data;
}

void BM_DecompressBzip2_FileToFile(benchmark::State& state) {
    const Bzip2Data& data = Data();
    const CString source(data.compressed.c_str());
    const CString target((data.folder + "/krd.out").c_str());
    for (auto _ : state) {
        CString error;
        if (!DecompressBzip2(source, target, error))
            state.SkipWithError(error.GetString());
    }
    // Bytes processed counts the uncompressed output, so both benchmarks report the same unit.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPlainSize));
}
BENCHMARK(BM_DecompressBzip2_FileToFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_Bzip2Program_Small(benchmark::State& state) {
    const Bzip2Data& data = Data();
    const std::string command =
        "bzip2 -d -s -c '" + data.compressed + "' > '" + data.folder + "/program.out'";
    const double cpuBefore = krd::bench::ChildCpuSeconds();
    for (auto _ : state)
        krd::bench::MustRun(command);
    // The child CPU time is averaged per run, e.g. 4.5 s over 3 iterations gives 1500 ms.
    state.counters["child_cpu_ms"] = (krd::bench::ChildCpuSeconds() - cpuBefore) * 1000.0 /
                                     static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPlainSize));
}
// Real time, because the work runs in a child process that the benchmark thread's CPU time would
// not see.
BENCHMARK(BM_Bzip2Program_Small)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
