// cstring.cpp: CString against std::string for formatting, concatenation and search.
#include <krd/platform/base.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

void CString_Format(benchmark::State& state) {
    CString text;
    // The line number changes on every iteration, so each Format call gets a different argument.
    int line = 0;
    for (auto _ : state) {
        text.Format("Datei %s, Zeile %d, Wert %.2f", "C:\\Daten\\plan.dat", ++line, 3.25);
        benchmark::DoNotOptimize(text.GetString());
    }
}
BENCHMARK(CString_Format);

void StdString_Format(benchmark::State& state) {
    std::string text;
    int line = 0;
    for (auto _ : state) {
        char buffer[256];
        // The result is about 50 characters, well inside 256; n is its length without the
        // terminating zero.
        const int n = std::snprintf(buffer, sizeof buffer, "Datei %s, Zeile %d, Wert %.2f",
                                    "C:\\Daten\\plan.dat", ++line, 3.25);
        text.assign(buffer, static_cast<size_t>(n));
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(StdString_Format);

void CString_Concatenate(benchmark::State& state) {
    const CString folder("C:\\Daten\\Projekte\\Dachstuhl"), name("Grundriss");
    for (auto _ : state) {
        // A single backslash: each + builds a temporary, which is the cost under test.
        CString path = folder + "\\" + name + ".dat";
        benchmark::DoNotOptimize(path.GetString());
    }
}
BENCHMARK(CString_Concatenate);

void StdString_Concatenate(benchmark::State& state) {
    const std::string folder("C:\\Daten\\Projekte\\Dachstuhl"), name("Grundriss");
    for (auto _ : state) {
        std::string path = folder + "\\" + name + ".dat";
        benchmark::DoNotOptimize(path.data());
    }
}
BENCHMARK(StdString_Concatenate);

std::string Haystack() {
    std::string text;
    // 200 repeats of a 39-character phrase give 7800 characters, and the needle then starts at
    // offset 7800, so each search scans almost the whole text.
    for (int i = 0; i < 200; ++i)
        text += "Sparren Pfette Kehle Grat First Traufe ";
    // The literal is split because c is a hex digit: "\xE4che" would read the escape as \xE4c.
    return text + "Dachfl\xE4"
                  "che";
}

void CString_Find(benchmark::State& state) {
    // The temporary returned by Haystack lives until the end of the full expression, long enough
    // for CString to take its characters.
    const CString text(Haystack().c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(text.Find("Dachfl\xE4"
                                           "che"));
}
BENCHMARK(CString_Find);

void StdString_Find(benchmark::State& state) {
    const std::string text = Haystack();
    for (auto _ : state)
        benchmark::DoNotOptimize(text.find("Dachfl\xE4"
                                           "che"));
}
BENCHMARK(StdString_Find);

} // namespace

BENCHMARK_MAIN();
