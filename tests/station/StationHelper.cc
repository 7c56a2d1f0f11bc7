// StationHelper.cc: a program of the station tests. Modes:
//   window <text> <base>  a top-level window that answers "KR Test Frage" with base + wParam,
//                         hangs in "KR Test Haenge", asks back in "KR Test Rueckfrage" and
//                         prints "posted <wParam>" for "KR Test Post" and
//                         "power <wParam>" for WM_POWERBROADCAST;
//                         prints "ready <handle>" and runs its message loop
//   atoms <name>...       registers the names and prints "<name>=<id>" per line
//   intruder <handle> <socket>  (started under another user) reports what it can reach
#include <krd/krd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

UINT gAsk, gHang, gAskBack, gPosted;
LRESULT gBase;

LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == gAsk)
        return gBase + static_cast<LRESULT>(wParam);
    if (message == gHang) {
        sleep(60);
        return 0;
    }
    if (message == gAskBack) {
        DWORD_PTR reply = 0;
        if (!SendMessageTimeoutA(reinterpret_cast<HWND>(lParam), WM_USER + 5, wParam, 0,
                                 SMTO_NORMAL, 1000, &reply))
            return -1;
        return static_cast<LRESULT>(reply) + 1;
    }
    if (message == gPosted) {
        std::printf("posted %lu\n", static_cast<unsigned long>(wParam));
        std::fflush(stdout);
        return 0;
    }
    if (message == WM_POWERBROADCAST) {
        std::printf("power %lu\n", static_cast<unsigned long>(wParam));
        std::fflush(stdout);
        return TRUE;
    }
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

int RunWindow(const char* text, const char* base) {
    // Names in another spelling than the tests use: the table ignores case.
    gAsk = RegisterWindowMessageA("kr test FRAGE");
    gHang = RegisterWindowMessageA("KR TEST HAENGE");
    gAskBack = RegisterWindowMessageA("kr test rueckfrage");
    gPosted = RegisterWindowMessageA("kr test post");
    gBase = std::atol(base);
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "StationHelper";
    RegisterClassA(&wc);
    const HWND hwnd = CreateWindowExA(0, "StationHelper", text, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                      nullptr, nullptr, nullptr, nullptr);
    if (hwnd == nullptr || gAsk == 0)
        return 2;
    std::printf("ready %llx\n",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(hwnd)));
    std::fflush(stdout);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}

int RunAtoms(int count, char** names) {
    for (int i = 0; i < count; ++i)
        std::printf("%s=%u\n", names[i], RegisterWindowMessageA(names[i]));
    return 0;
}

/// Counts the windows of other processes (the intruder has its own monitoring window).
BOOL CALLBACK CountWindows(HWND hwnd, LPARAM count) {
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process != GetCurrentProcessId())
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

/// Connects straight to the socket and sends a frame: the station must hang up on us.
const char* RawAttempt(const char* path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return "unreachable";
    const char frame[] = "KRDS\x01\x00\x00\x00\x00\x00";
    send(fd, frame, sizeof frame - 1, MSG_NOSIGNAL);
    char reply[16];
    const ssize_t got = recv(fd, reply, sizeof reply, 0);
    close(fd);
    return got <= 0 ? "closed" : "answered";
}

int RunIntruder(const char* handle, const char* socketPath) {
    const HWND target = reinterpret_cast<HWND>(std::strtoull(handle, nullptr, 16));
    int found = 0;
    EnumWindows(CountWindows, reinterpret_cast<LPARAM>(&found));
    DWORD_PTR reply = 0;
    const BOOL sent = SendMessageTimeoutA(target, WM_USER, 0, 0, SMTO_BLOCK, 1000, &reply);
    char text[64] = "";
    GetWindowTextA(target, text, sizeof text);
    std::printf("found=%d sent=%d text=%s raw=%s\n", found, sent, text, RawAttempt(socketPath));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlive the test
    if (argc == 4 && std::strcmp(argv[1], "window") == 0)
        return RunWindow(argv[2], argv[3]);
    if (argc >= 2 && std::strcmp(argv[1], "atoms") == 0)
        return RunAtoms(argc - 2, argv + 2);
    if (argc == 4 && std::strcmp(argv[1], "intruder") == 0)
        return RunIntruder(argv[2], argv[3]);
    std::fprintf(stderr, "usage: krd_station_helper window|atoms|intruder ...\n");
    return 1;
}
