// RegistryBench.cpp: cost of one registry value read and one value write (its own transaction),
// and of enumerating a key's values against reading each of them by name.
#include <krd/krd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Creates the key under the current user or opens it when it already exists; both single-value
// benchmarks call it afresh and close the handle they get.
HKEY BenchKey() {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Korvalis\\Bench", 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &key, nullptr);
    return key;
}

void BM_RegistryValueRead(benchmark::State& state) {
    HKEY key = BenchKey();
    // Written once before the loop so the loop times only reads; the size passed counts the
    // terminating null: 27 characters plus 1 gives 28 bytes.
    const std::string text = "C:\\TraceKRProgrammstart.out";
    RegSetValueExA(key, "TraceProgrammStartDateiname", 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(text.c_str()), DWORD(text.size() + 1));
    char buffer[520];
    for (auto _ : state) {
        // The size is an in and out value that the call replaces with the stored length, so it is
        // set back to the buffer size before each read.
        DWORD size = sizeof(buffer);
        DWORD type = 0;
        // The name differs from the written one only in letter case, so each read goes through the
        // registry's case-insensitive name lookup.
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
        // A new number each time, so every write stores a changed value.
        ++counter;
        if (RegSetValueExA(key, "TraceProgrammStart", 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&counter),
                           sizeof(counter)) != ERROR_SUCCESS)
            state.SkipWithError("write failed");
    }
    RegCloseKey(key);
}
BENCHMARK(BM_RegistryValueWrite);

constexpr int kManyValues = 10000;

/// The names of a key holding kManyValues values (made once per process; texts of the size a
/// path setting has).
const std::vector<std::string>& ManyValueNames() {
    // The lambda runs once per process, so the 10,000 values are written once and both many-value
    // benchmarks find them already present.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        HKEY key = nullptr;
        RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Korvalis\\BenchMany", 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr);
        for (int i = 0; i < kManyValues; ++i) {
            char name[32];
            // Zero padding gives the names Eintrag00000 to Eintrag09999; each data text then has
            // 32 characters, 33 bytes with the null, well within the 128-byte read buffers.
            std::snprintf(name, sizeof(name), "Eintrag%05d", i);
            const std::string text = std::string("C:\\Daten\\Projekt") + name + ".dat";
            RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           DWORD(text.size() + 1));
            made.emplace_back(name);
        }
        RegCloseKey(key);
        return made;
    }();
    return names;
}

HKEY OpenManyValues() {
    // Called only for its side effect: the key must exist and hold its values before it is opened
    // read-only.
    ManyValueNames();
    HKEY key = nullptr;
    RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Korvalis\\BenchMany", 0, KEY_READ, &key);
    return key;
}

// One iteration enumerates the whole key: name, type and data of every value.
void BM_RegistryEnumerateManyValues(benchmark::State& state) {
    HKEY key = OpenManyValues();
    for (auto _ : state) {
        int count = 0;
        // Indexes run from 0 until the first status other than success, which ends the walk after
        // the last value.
        for (DWORD index = 0;; ++index) {
            char name[64];
            // Name length and data size are in and out values, so they are set again for every
            // index.
            DWORD nameLength = sizeof(name);
            BYTE data[128];
            DWORD size = sizeof(data);
            DWORD type = 0;
            const LSTATUS status =
                RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data, &size);
            if (status != ERROR_SUCCESS)
                break;
            ++count;
            benchmark::DoNotOptimize(data);
        }
        if (count != kManyValues)
            state.SkipWithError("enumeration incomplete");
    }
    state.counters["values"] = kManyValues;
    RegCloseKey(key);
}
BENCHMARK(BM_RegistryEnumerateManyValues)->Unit(benchmark::kMillisecond);

// The same values read one by one by name: the yardstick of the enumeration.
void BM_RegistryQueryManyValues(benchmark::State& state) {
    HKEY key = OpenManyValues();
    const std::vector<std::string>& names = ManyValueNames();
    for (auto _ : state) {
        for (const std::string& name : names) {
            BYTE data[128];
            DWORD size = sizeof(data);
            DWORD type = 0;
            if (RegQueryValueExA(key, name.c_str(), nullptr, &type, data, &size) != ERROR_SUCCESS)
                state.SkipWithError("read failed");
            benchmark::DoNotOptimize(data);
        }
    }
    state.counters["values"] = kManyValues;
    RegCloseKey(key);
}
BENCHMARK(BM_RegistryQueryManyValues)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
