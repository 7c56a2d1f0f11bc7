// ProgramStart.cpp: the start of a real program of the family, headless (the library loaded,
// five settings from the registry store and five from an INI file, one string resource, a small
// window rendered to PNG), against a program that does the same work by calling SQLite, Cairo
// and Pango directly. Each program runs as a whole process, many times, in turns; the figures
// are medians of the wall time and of the CPU time the process used. Beside them the library's
// bare load, measured as before: an empty program linked with the library against the same
// program without it.
//
// The family program opens the registry store for its own settings, so the figure means the
// same whether or not the library answers its own start-up reads from a start snapshot.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Sample {
    double wall = 0; ///< milliseconds from the spawn to the end of the process
    double cpu = 0;  ///< milliseconds of user and system time the process used
};

/// Fresh folders for the programs (home, XDG folders, temp, prefix, station) and their
/// environment, so that no run touches the user's own prefix or settings.
class StartEnvironment {
public:
    StartEnvironment() {
        const char* temp = std::getenv("TMPDIR");
        std::string pattern = std::string(temp != nullptr ? temp : "/tmp") + "/krd-start.XXXXXX";
        m_root = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        if (m_root.empty())
            std::abort();
        for (const char* folder :
             {"home", "config", "data", "cache", "run", "tmp", "prefix", "work"})
            fs::create_directories(m_root + "/" + folder);
        ::chmod((m_root + "/run").c_str(), 0700);
        const std::pair<const char*, std::string> variables[] = {
            {"HOME", m_root + "/home"},           {"XDG_CONFIG_HOME", m_root + "/config"},
            {"XDG_DATA_HOME", m_root + "/data"},  {"XDG_CACHE_HOME", m_root + "/cache"},
            {"XDG_RUNTIME_DIR", m_root + "/run"}, {"TMPDIR", m_root + "/tmp"},
            {"KRD_PREFIX", m_root + "/prefix"},   {"KRD_DISPLAY", "headless"},
        };
        for (const auto& [name, value] : variables)
            m_variables.push_back(std::string(name) + "=" + value);
        for (const char* kept : {"PATH", "LANG"}) {
            if (const char* value = std::getenv(kept))
                m_variables.push_back(std::string(kept) + "=" + value);
        }
        for (std::string& variable : m_variables)
            m_environment.push_back(variable.data());
        m_environment.push_back(nullptr);
    }
    ~StartEnvironment() {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    StartEnvironment(const StartEnvironment&) = delete;
    StartEnvironment& operator=(const StartEnvironment&) = delete;

    std::string WorkFolder() const { return m_root + "/work"; }

    /// Runs the program to its end; stops the benchmark when it fails.
    Sample Run(const char* program, std::vector<std::string> arguments = {}) const {
        std::vector<char*> argv{const_cast<char*>(program)};
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        if (::posix_spawn(&child, program, nullptr, nullptr, argv.data(),
                          const_cast<char* const*>(m_environment.data())) != 0)
            std::abort();
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        const auto end = std::chrono::steady_clock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::abort();
        Sample sample;
        sample.wall = std::chrono::duration<double, std::milli>(end - start).count();
        sample.cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
        return sample;
    }

private:
    std::string m_root;
    std::vector<std::string> m_variables;
    std::vector<char*> m_environment;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

/// The samples of one program, with their medians.
struct Series {
    std::vector<double> wall, cpu;
    void Add(const Sample& sample) {
        wall.push_back(sample.wall);
        cpu.push_back(sample.cpu);
    }
    double Wall() const { return Median(wall); }
    double Cpu() const { return Median(cpu); }
};

void BM_ProgramStart(benchmark::State& state) {
    const StartEnvironment environment;
    const std::string work = environment.WorkFolder();
    environment.Run(KRD_BENCH_FAMILY_START, {"--setup", work});
    environment.Run(KRD_BENCH_DIRECT_START, {"--setup", work});
    // The first starts fill the caches (fonts, the registry's start snapshot).
    for (int i = 0; i < 3; ++i) {
        environment.Run(KRD_BENCH_FAMILY_START, {work});
        environment.Run(KRD_BENCH_DIRECT_START, {work});
    }
    Series family, direct, plain, withLibrary, application;
    // In turns, so that a change of the machine's load falls on all programs alike.
    for (auto _ : state) {
        family.Add(environment.Run(KRD_BENCH_FAMILY_START, {work}));
        direct.Add(environment.Run(KRD_BENCH_DIRECT_START, {work}));
        plain.Add(environment.Run(KRD_BENCH_PROGRAM_PLAIN));
        withLibrary.Add(environment.Run(KRD_BENCH_PROGRAM_WITH_LIBRARY));
        application.Add(environment.Run(KRD_BENCH_APPLICATION_START));
    }
    state.counters["family_ms"] = family.Wall();
    state.counters["direct_ms"] = direct.Wall();
    state.counters["ratio"] = family.Wall() / direct.Wall();
    state.counters["family_cpu_ms"] = family.Cpu();
    state.counters["direct_cpu_ms"] = direct.Cpu();
    state.counters["cpu_ratio"] = family.Cpu() / direct.Cpu();
    state.counters["bare_load_ms"] = withLibrary.Wall() - plain.Wall();
    state.counters["bare_load_cpu_ms"] = withLibrary.Cpu() - plain.Cpu();
    // A program on the application base, from exec to the first idle moment of its loop.
    state.counters["application_to_idle_ms"] = application.Wall();
    state.counters["application_to_idle_cpu_ms"] = application.Cpu();
}

BENCHMARK(BM_ProgramStart)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

BENCHMARK_MAIN();
