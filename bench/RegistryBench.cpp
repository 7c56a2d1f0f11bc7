// RegistryBench.cpp: cost of one registry value read and one value write (its own transaction).
#include <krd/krd.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

HKEY BenchKey() {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Korvalis\\Bench", 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &key, nullptr);
    return key;
}

void BM_RegistryValueRead(benchmark::State& state) {
    HKEY key = BenchKey();
    const std::string text = "C:\\TraceKRProgrammstart.out";
    RegSetValueExA(key, "TraceProgrammStartDateiname", 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(text.c_str()), DWORD(text.size() + 1));
    char buffer[520];
    for (auto _ : state) {
        DWORD size = sizeof(buffer);
        DWORD type = 0;
        const LSTATUS status = RegQueryValueExA(key, "tracePROGRAMMstartDATEINAME", nullptr, &type,
                                                reinterpret_cast<BYTE*>(buffer), &size);
        if (status != ERROR_SUCCESS)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(buffer);
    }
    RegCloseKey(key);
}
BENCHMARK(BM_RegistryValueRead);

void BM_RegistryValueWrite(benchmark::State& state) {
    HKEY key = BenchKey();
    DWORD counter = 0;
    for (auto _ : state) {
        ++counter;
        if (RegSetValueExA(key, "TraceProgrammStart", 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&counter),
                           sizeof(counter)) != ERROR_SUCCESS)
            state.SkipWithError("write failed");
    }
    RegCloseKey(key);
}
BENCHMARK(BM_RegistryValueWrite);

} // namespace

BENCHMARK_MAIN();
