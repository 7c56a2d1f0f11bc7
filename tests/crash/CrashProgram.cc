// CrashProgram.cc: a program of the family that crashes in the way its first argument names, for
// the crash tests. Its presenter writes every box it is shown (and the wait cursor, the save and
// the mail) to the log file of the second argument and answers with the further arguments
// ("yes", "no", in order; the box's default button after them).
//
// Usage: krd_crash_program MODE LOG [ANSWER...]
// Modes: null, div0, overflow, throw, heapabort, secondthread, breakpoint, meldung, ignore,
//        rearm, invalidparam, hang, noapp
#include <krd/krd.h>
#include <krd/platform/afx/CWinApp.h>
#include <krd/platform/system/detail/ExceptionDispatch.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string gLogPath;
std::vector<std::string> gAnswers;
std::atomic<int> gBoxes{0};
std::atomic<bool> gSecondCrash{false};
const char* gMode = "";

void Log(const std::string& text) {
    const int fd = ::open(gLogPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return;
    const ssize_t written = ::write(fd, text.data(), text.size());
    (void)written;
    ::close(fd);
}

class LoggingPresenter : public krd::Presenter {
public:
    int ShowMessageBox(const krd::MessageBoxRequest& request) override {
        char type[16];
        std::snprintf(type, sizeof type, "%02X", request.type);
        Log(std::string("BOX ") + request.caption.GetString() + " " + type + "\n" +
            request.text.GetString() + "\n<END>\n");
        const int number = gBoxes.fetch_add(1);
        if (std::strcmp(gMode, "secondthread") == 0 && number == 0) {
            gSecondCrash = true; // the second thread crashes while this report runs
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        if (std::strcmp(gMode, "hang") == 0)
            for (;;)
                ::pause(); // stands for a lock the crashed thread will never give back
        if (size_t(number) < gAnswers.size() && gAnswers[size_t(number)] != "-")
            return gAnswers[size_t(number)] == "yes" ? IDYES : IDNO;
        return krd::DefaultButtonOfMessageBox(request.type);
    }
    void CursorChanged(HCURSOR cursor) override {
        Log(cursor == LoadCursorA(nullptr, IDC_WAIT) ? "CURSOR wait\n" : "CURSOR other\n");
    }
};

class TestApp : public CWinApp {
public:
    BOOL SaveAllModified() override {
        Log("SAVE\n");
        return TRUE;
    }
};

void LogMail(const krd::FehlerprotokollMail& mail) {
    Log("MAIL " + std::string(mail.betreff.GetString()) + " " +
        std::to_string(mail.anhangPfade.size()) + "\n");
}

// The crashes are meant: the undefined-behaviour checker of the sanitizer builds must let them
// happen instead of ending the program with its own report first.
[[gnu::noinline, gnu::no_sanitize_undefined]] void CrashByNullAccess() {
    volatile int* nowhere = nullptr;
    *nowhere = 1; // CRASH-LINE null
}

[[gnu::noinline, gnu::no_sanitize_undefined]] int CrashByIntegerDivision(int divisor) {
    volatile int by = divisor;
    return 100 / by; // CRASH-LINE div0
}

[[gnu::noinline]] int RecurseUntilOverflow(int depth) {
    volatile char frame[512];
    frame[0] = char(depth);
    if (depth < 0) // never: only keeps the compiler from calling the recursion endless
        return 0;
    return RecurseUntilOverflow(depth + 1) + frame[0]; // CRASH-LINE overflow
}

[[gnu::noinline]] void ThrowUncaught() {
    throw std::runtime_error("nobody catches this"); // CRASH-LINE throw
}

/// Damages the size of the block behind a large block and frees the large one: the C library
/// finds the damage inside free, with its arena locked, and aborts there.
[[gnu::noinline]] void CorruptHeapAndFree() {
    auto* block = static_cast<char*>(std::malloc(4000));
    auto* neighbour = static_cast<char*>(std::malloc(4000));
    volatile size_t* header = reinterpret_cast<size_t*>(neighbour) - 1;
    *header = 0x10;   // the neighbour's chunk size: nonsense, and its predecessor counts as free
    std::free(block); // CRASH-LINE heapabort
    std::free(neighbour);
}

void SecondThreadCrashes() {
    std::thread second([] {
        while (!gSecondCrash)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        CrashByIntegerDivision(0);
    });
    std::thread first([] { CrashByNullAccess(); });
    first.join();
    second.join();
}

[[noreturn]] void OwnHandler(int) {
    ::_exit(99);
}

void Crash(const std::string& mode) {
    if (mode == "null" || mode == "meldung" || mode == "ignore" || mode == "hang" ||
        mode == "noapp")
        CrashByNullAccess();
    else if (mode == "div0")
        CrashByIntegerDivision(0);
    else if (mode == "overflow")
        RecurseUntilOverflow(0);
    else if (mode == "throw")
        ThrowUncaught();
    else if (mode == "heapabort")
        CorruptHeapAndFree();
    else if (mode == "secondthread")
        SecondThreadCrashes();
    else if (mode == "breakpoint") {
        __asm__ volatile("int3");
        Log("CONTINUED\n");
    } else if (mode == "rearm") {
        // Another library takes SIGSEGV; the next thread's start arms the crash filter again.
        std::signal(SIGSEGV, &OwnHandler);
        std::thread([] {}).join();
        CrashByNullAccess();
    } else if (mode == "invalidparam") {
        _invalid_parameter(u"zeiger != nullptr", u"PruefeZeiger", u"Pruefung.cpp", 42, 0);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    gMode = argv[1];
    gLogPath = argv[2];
    for (int i = 3; i < argc; ++i)
        gAnswers.push_back(argv[i]);
    krd::SetPresenter(std::make_shared<LoggingPresenter>());
    krd::SetFehlerprotokollMailSender(&LogMail);
    std::unique_ptr<TestApp> app;
    if (std::strcmp(gMode, "noapp") != 0)
        app = std::make_unique<TestApp>();
    if (std::strcmp(gMode, "meldung") == 0)
        MeldungUnhandledExceptionFilter = "Bitte starten Sie das Programm neu.";
    if (std::strcmp(gMode, "ignore") == 0)
        bIgnoreMyUnhandledExceptionFilter = true;
    Crash(gMode);
    Log("END\n");
    return 0;
}
