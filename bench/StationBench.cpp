// StationBench.cpp: message round trips of the window station: posted within one thread, sent
// across threads, sent to another process with SendMessageTimeoutA, and for comparison a plain
// Unix-socket request and reply between two processes.
#include <krd/krd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// A private message number past WM_USER; EchoProc answers it with wParam + 1, which the
// cross-process test checks.
constexpr UINT kEcho = WM_USER + 1;
constexpr size_t kRequestSize = 32; // message, wParam, lParam, flags and time-out: about this much

LRESULT CALLBACK EchoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kEcho)
        return static_cast<LRESULT>(wParam) + 1;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND CreateEchoWindow() {
    // Registration runs once per process through the static's initialisation, also when several
    // threads first call this at the same time.
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = EchoProc;
        wc.lpszClassName = "BenchEcho";
        return RegisterClassA(&wc) != 0;
    }();
    (void)registered;
    return CreateWindowExA(0, "BenchEcho", "echo", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           nullptr, nullptr);
}

// One thread: the post queues the message, GetMessageA takes it back and the dispatch runs
// EchoProc, so one iteration is a full queue round trip.
void PostedRoundTrip(benchmark::State& state) {
    const HWND hwnd = CreateEchoWindow();
    MSG msg;
    for (auto _ : state) {
        PostMessageA(hwnd, kEcho, 1, 0);
        GetMessageA(&msg, nullptr, 0, 0);
        benchmark::DoNotOptimize(DispatchMessageA(&msg));
    }
    DestroyWindow(hwnd);
}
BENCHMARK(PostedRoundTrip);

void CrossThreadSend(benchmark::State& state) {
    std::atomic<HWND> target{nullptr};
    // The window belongs to the new thread, so each SendMessageA from the benchmark thread is
    // carried to that thread's loop and its result carried back.
    std::thread owner([&] {
        target = CreateEchoWindow();
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
        DestroyWindow(target);
    });
    // Spin until the owner thread has published the window, so that no send goes out before the
    // window exists.
    while (target == nullptr)
        std::this_thread::yield();
    WPARAM i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(SendMessageA(target, kEcho, ++i, 0));
    // WM_QUIT makes GetMessageA return 0 and ends the owner's loop, so the join can finish.
    PostMessageA(target, WM_QUIT, 0, 0);
    owner.join();
}
BENCHMARK(CrossThreadSend)->UseRealTime();

/// Starts this program again in a serving mode and reads the first line it prints.
struct Child {
    pid_t pid = -1;
    std::string line;
    // Spawns /proc/self/exe, this same program, with the mode and argument that main checks for.
    // The child's stdout goes into a pipe; closing the parent's write end lets the read stop at
    // end of file if the child exits without printing, leaving the line empty.
    Child(const char* mode, const char* argument) {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        char self[] = "/proc/self/exe";
        std::string modeText = mode, argumentText = argument;
        char* argv[] = {self, modeText.data(), argumentText.data(), nullptr};
        if (posix_spawn(&pid, self, &actions, nullptr, argv, environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        char ch;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n')
            line += ch;
        close(fds[0]);
    }
    // SIGKILL and reap, so no server outlives its benchmark.
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

void CrossProcessSendMessageTimeout(benchmark::State& state) {
    Child child("--serve-window", "-");
    // The first line is the window handle in hexadecimal, as ServeWindow prints it.
    const HWND target = reinterpret_cast<HWND>(std::strtoull(child.line.c_str(), nullptr, 16));
    DWORD_PTR reply = 0;
    WPARAM i = 0;
    for (auto _ : state) {
        // Each send waits up to 5,000 ms; a failure or any reply other than i + 1 ends the run.
        if (!SendMessageTimeoutA(target, kEcho, ++i, 0, SMTO_BLOCK, 5000, &reply) ||
            reply != i + 1) {
            state.SkipWithError("no reply from the other process");
            break;
        }
    }
}
BENCHMARK(CrossProcessSendMessageTimeout)->UseRealTime();

void PlainUnixSocketRoundTrip(benchmark::State& state) {
    char folder[] = "/tmp/krd-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(folder) + "/echo.sock";
    {
        Child child("--serve-socket", path.c_str());
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies at most one byte less than sun_path holds, and the zeroed address keeps its last
        // byte null.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (child.line != "ready" ||
            connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            state.SkipWithError("no echo server");
        } else {
            // 32 bytes, the first set to 1 and the rest zero.
            char request[kRequestSize] = {1}, reply[kRequestSize];
            for (auto _ : state) {
                send(fd, request, sizeof request, 0);
                size_t got = 0;
                // A stream socket can deliver the 32 bytes in parts, so reading goes on until the
                // full reply has arrived or the peer closes.
                while (got < sizeof reply) {
                    const ssize_t n = recv(fd, reply + got, sizeof reply - got, 0);
                    if (n <= 0)
                        break;
                    got += static_cast<size_t>(n);
                }
                benchmark::DoNotOptimize(reply);
            }
        }
        // Closes the connection before Child's destructor kills the server at the end of this
        // block.
        close(fd);
    }
    // The socket file made by the server's bind must be removed before the folder can be.
    unlink(path.c_str());
    rmdir(folder);
}
BENCHMARK(PlainUnixSocketRoundTrip)->UseRealTime();

int ServeWindow() {
    const HWND hwnd = CreateEchoWindow();
    std::printf("%llx\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(hwnd)));
    std::fflush(stdout);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}

int ServeSocket(const char* path) {
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 1) != 0)
        return 1;
    // Printed only after listen succeeds, so the parent's connect finds a listening socket.
    std::printf("ready\n");
    std::fflush(stdout);
    const int fd = accept(listener, nullptr, nullptr);
    char buffer[kRequestSize];
    // Echoes fixed 32-byte blocks on the single accepted connection and returns 0 when the peer
    // closes or a read fails.
    for (;;) {
        size_t got = 0;
        while (got < sizeof buffer) {
            const ssize_t n = recv(fd, buffer + got, sizeof buffer - got, 0);
            if (n <= 0)
                return 0;
            got += static_cast<size_t>(n);
        }
        send(fd, buffer, sizeof buffer, 0);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--serve-window") == 0) {
        // A serving child gets SIGKILL when its parent dies.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        return ServeWindow();
    }
    if (argc == 3 && std::strcmp(argv[1], "--serve-socket") == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        return ServeSocket(argv[2]);
    }
    // The serving modes are handled before benchmark::Initialize, so their arguments never reach
    // the benchmark library's flag parsing.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
