// LibraryLoad.cpp: the library's load, measured as the start of an empty program linked with
// the library against the same program without it ("load_ms"), and against the same program
// linked with the library's dependencies only ("own_ms": the library's own global objects and
// the process attach of its entry notification, without loading the libraries it needs).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

/// Starts the program and waits for its end; the wall time in seconds.
double RunOnce(const char* program) {
    char* const arguments[] = {const_cast<char*>(program), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (::posix_spawn(&child, program, nullptr, nullptr, arguments, environ) != 0)
        std::abort();
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Mean start time over a few runs, to set against the other program.
double MeanStart(const char* program, int runs) {
    double total = 0;
    for (int i = 0; i < runs; ++i)
        total += RunOnce(program);
    return total / runs;
}

void BM_ProgramStart(benchmark::State& state, const char* program) {
    RunOnce(program); // the first start in a prefix registers the messages in a new store
    for (auto _ : state)
        benchmark::DoNotOptimize(RunOnce(program));
}

void BM_LibraryLoad(benchmark::State& state) {
    RunOnce(KRD_BENCH_PROGRAM_WITH_LIBRARY);
    double load = 0, own = 0;
    for (auto _ : state) {
        const double plain = MeanStart(KRD_BENCH_PROGRAM_PLAIN, 10);
        const double dependencies = MeanStart(KRD_BENCH_PROGRAM_WITH_DEPENDENCIES, 10);
        const double linked = MeanStart(KRD_BENCH_PROGRAM_WITH_LIBRARY, 10);
        load += linked - plain;
        own += linked - dependencies;
    }
    state.counters["load_ms"] = benchmark::Counter(1000 * load / state.iterations());
    state.counters["own_ms"] = benchmark::Counter(1000 * own / state.iterations());
}

BENCHMARK_CAPTURE(BM_ProgramStart, plain, KRD_BENCH_PROGRAM_PLAIN)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProgramStart, with_dependencies, KRD_BENCH_PROGRAM_WITH_DEPENDENCIES)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProgramStart, with_library, KRD_BENCH_PROGRAM_WITH_LIBRARY)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
