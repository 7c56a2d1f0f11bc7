// StringComparison.cpp: sorting a folder's file names by CompareStringA, by LCMapStringA sort
// keys and, for reference, byte-wise.
#include <krd/platform/base.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

/// German file names built of roof-planning words, umlauts, ß, hyphens, blanks and digits.
std::vector<std::string> FileNames(size_t count) {
    // Octal escapes, so that no letter after them is read as part of the number.
    static const char* const kParts[] = {"Dach",    "fl\344che", "Stra\337e", "-", "Plan",
                                         "\326l",   "_",         "1",         "2", "Gaube",
                                         "fenster", "'",         "s",         " ", "\304nderung"};
    // The fixed seed gives every run and all three benchmarks the same names in the same order, so
    // their timings sort identical input.
    std::mt19937 random(7);
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) {
        std::string name;
        // Each name joins four parts drawn independently, so names can repeat; one draw of "Dach",
        // "Plan", "-" and "1" gives "DachPlan-1.dat".
        for (int part = 0; part < 4; ++part)
            name += kParts[random() % std::size(kParts)];
        names.push_back(name + ".dat");
    }
    return names;
}

void CompareStringA_SortFileNames(benchmark::State& state) {
    // The names are built once, outside the timed loop, so only the copy and the sort are
    // measured.
    const std::vector<std::string> names = FileNames(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        // The copy is needed each iteration: sorting names in place would hand the next iteration
        // input that is already sorted.
        std::vector<std::string> list = names;
        std::sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
            // std::sort needs a strict "less" test, so only CSTR_LESS_THAN counts as true; the -1
            // lengths let CompareStringA stop at each terminating zero.
            return CompareStringA(LOCALE_USER_DEFAULT, 0, a.c_str(), -1, b.c_str(), -1) ==
                   CSTR_LESS_THAN;
        });
        benchmark::DoNotOptimize(list.data());
    }
    // With Arg(10000) each iteration sorts 10000 names, so the reported rate is names per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CompareStringA_SortFileNames)->Arg(10000)->Unit(benchmark::kMillisecond);

void LCMapStringA_SortKeysThenSort(benchmark::State& state) {
    const std::vector<std::string> names = FileNames(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::string> keys;
        keys.reserve(names.size());
        for (const std::string& name : names) {
            char key[512];
            const int size =
                LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY, name.c_str(), -1, key, sizeof key);
            // Passing the returned size keeps every byte of the key, zero bytes included, where a
            // C-string constructor would stop at the first zero.
            keys.emplace_back(key, static_cast<size_t>(size));
        }
        // Sort keys are compared as plain bytes; std::string compares chars as unsigned, like
        // memcmp.
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LCMapStringA_SortKeysThenSort)->Arg(10000)->Unit(benchmark::kMillisecond);

void Strcmp_SortFileNames(benchmark::State& state) {
    const std::vector<std::string> names = FileNames(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::string> list = names;
        std::sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
            // strcmp compares bytes as unsigned char, so names with bytes above 127 sort after
            // every plain ASCII name.
            return std::strcmp(a.c_str(), b.c_str()) < 0;
        });
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Strcmp_SortFileNames)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
