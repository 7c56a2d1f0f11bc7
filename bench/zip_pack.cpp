// zip_pack.cpp: packing 50 MB of mixed files with the zip wrapper, against the zip program
// (zip -6 -r) and against libzip called directly, on the same files.
#include <krd/archive/CZipArchiveMantel.h>

#include "BenchFiles.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// files pairs each generated file's full path with its relative name in the archive, for example
// "Projekt2/datei8.bin".
struct PackData {
    std::string folder;
    std::string source;
    std::vector<std::pair<std::string, std::string>> files; // path, name in the archive
};

/// 50 MB in 60 files: two thirds text-like, one third that does not compress, in subfolders.
const PackData& Data() {
    // Built once, on the first call, and shared by all three benchmarks. Each benchmark calls
    // Data() before its timed loop.
    static const PackData data = [] {
        PackData made;
        made.folder = krd::bench::FreshFolder("zip");
        made.source = made.folder + "/quelle";
        // 52428800 bytes over 60 files gives 873813 bytes per file by integer division, so the
        // total is 20 bytes short of 50 MiB.
        const size_t total = 50u << 20;
        const int count = 60;
        for (int i = 0; i < count; ++i) {
            // i % 6 spreads the files over Projekt0 to Projekt5, ten files each.
            const std::string sub = "Projekt" + std::to_string(i % 6);
            fs::create_directories(made.source + "/" + sub);
            const size_t size = total / count;
            // Indices 2, 5, 8 and so on get random bytes: 20 .bin files and 40 .txt files. For i =
            // 8, the file is Projekt2/datei8.bin.
            const bool text = i % 3 != 2;
            const std::string name = sub + "/datei" + std::to_string(i) + (text ? ".txt" : ".bin");
            krd::bench::WriteFile(made.source + "/" + name, text
                                                                ? krd::bench::TextBytes(size, i)
                                                                : krd::bench::RandomBytes(size, i));
            made.files.emplace_back(made.source + "/" + name, name);
        }
        return made;
    }();
    return data;
}

void BM_ZipArchiveMantel_Pack(benchmark::State& state) {
    const PackData& data = Data();
    const std::string archive = data.folder + "/krd.zip";
    for (auto _ : state) {
        // A new archive object is opened in create mode in every round, and Close finishes the
        // archive.
        CZipArchiveMantel zip;
        if (!zip.Open(archive.c_str(), CZipArchive::zipCreate))
            state.SkipWithError("open failed");
        for (const auto& [path, name] : data.files) {
            CString error;
            if (!zip.AddNewFile(path.c_str(), name.c_str(), error))
                state.SkipWithError(error.GetString());
        }
        zip.Close();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (50 << 20));
}
// The run is fixed at three rounds because each round packs 50 MB. Real time is used so the other
// benchmarks, whose work runs in a child process, are comparable.
BENCHMARK(BM_ZipArchiveMantel_Pack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ZipProgram_Pack(benchmark::State& state) {
    const PackData& data = Data();
    const std::string archive = data.folder + "/program.zip";
    // The shell first changes into the source folder, so the archive stores the entries relative
    // to it, as the other two benchmarks do.
    const std::string command = "cd '" + data.source + "' && zip -6 -r -q '" + archive + "' .";
    // The zip process's CPU time does not count toward this process, so it is measured through the
    // children's CPU time and reported per round in milliseconds.
    const double cpuBefore = krd::bench::ChildCpuSeconds();
    for (auto _ : state) {
        fs::remove(archive); // zip would otherwise update the archive of the last round
        krd::bench::MustRun(command);
    }
    state.counters["child_cpu_ms"] = (krd::bench::ChildCpuSeconds() - cpuBefore) * 1000.0 /
                                     static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (50 << 20));
}
BENCHMARK(BM_ZipProgram_Pack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Libzip_Pack(benchmark::State& state) {
    const PackData& data = Data();
    const std::string archive = data.folder + "/libzip.zip";
    for (auto _ : state) {
        int error = 0;
        // ZIP_TRUNCATE discards the previous round's entries, so each round packs from an empty
        // archive.
        zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        for (const auto& [path, name] : data.files) {
            // Start 0 and length -1 take the whole file. libzip reads and compresses the sources
            // when zip_close writes the archive, so most of the timed work happens there.
            const zip_int64_t index = zip_file_add(
                zip, name.c_str(), zip_source_file(zip, path.c_str(), 0, -1), ZIP_FL_ENC_UTF_8);
            zip_set_file_compression(zip, index, ZIP_CM_DEFLATE, 6); // the level of zip -6
        }
        if (zip_close(zip) != 0)
            state.SkipWithError("zip_close failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (50 << 20));
}
BENCHMARK(BM_Libzip_Pack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
