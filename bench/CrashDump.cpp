// CrashDump.cpp: writing the full dump of a process with 200 MB of touched heap, side by side with
// gcore's core file of the same process; and the small dump of the same process.
#include <krd/platform/system.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kHeap = 200u << 20;

std::string TempFile(const char* name) {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder != nullptr ? folder : "/tmp") + "/" + name;
}

/// 200 MB of heap, every page written, as a program with open documents has it.
std::vector<char>& TouchedHeap() {
    static std::vector<char> heap = [] {
        std::vector<char> bytes(kHeap);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 31 + 7);
        return bytes;
    }();
    return heap;
}

long long FileSize(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_size : -1;
}

void WriteDump(benchmark::State& state, MINIDUMP_TYPE type) {
    TouchedHeap();
    const std::string path = TempFile("bench_crash.dmp");
    for (auto _ : state) {
        const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        const BOOL written = MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file,
                                               type, nullptr, nullptr, nullptr);
        CloseHandle(file);
        if (!written)
            state.SkipWithError("MiniDumpWriteDump failed");
    }
    state.counters["file_MB"] = double(FileSize(path)) / (1 << 20);
    std::remove(path.c_str());
}

void FullDump(benchmark::State& state) {
    WriteDump(state, MiniDumpWithFullMemory);
}
BENCHMARK(FullDump)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void SmallDump(benchmark::State& state) {
    WriteDump(state, MiniDumpNormal);
}
BENCHMARK(SmallDump)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

/// gcore (gdb) attaches to this process and writes its core file: the reference for the full
/// dump. The time includes gdb's start, as a person running it would wait for it.
void GcoreOfTheSameProcess(benchmark::State& state) {
    TouchedHeap();
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY); // where Yama allows only ancestors to attach
    const std::string prefix = TempFile("bench_gcore");
    const std::string pid = std::to_string(::getpid());
    const std::string core = prefix + "." + pid;
    for (auto _ : state) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (std::freopen("/dev/null", "w", stdout) == nullptr ||
                std::freopen("/dev/null", "w", stderr) == nullptr)
                ::_exit(126);
            ::execlp("gcore", "gcore", "-o", prefix.c_str(), pid.c_str(), nullptr);
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("gcore failed (is gdb installed?)");
    }
    state.counters["file_MB"] = double(FileSize(core)) / (1 << 20);
    std::remove(core.c_str());
}
BENCHMARK(GcoreOfTheSameProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
