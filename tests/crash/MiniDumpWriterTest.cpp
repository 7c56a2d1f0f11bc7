// MiniDumpWriterTest.cpp: the dump writer's files, read back record by record, and the mapping of
// crash signals to exceptions.
#include "support/TestEnvironment.h"

#include <krd/platform/base/LastError.h>
#include <krd/platform/system.h>
#include <krd/platform/system/detail/ExceptionDispatch.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <future>
#include <string>
#include <thread>
#include <ucontext.h>
#include <vector>

using namespace krd::test;

namespace {

// Written onto a thread's stack by WaitingThread and, XORed with 0xFFFF, into a heap buffer, so
// that the tests can look for its bytes in a dump.
constexpr std::uint64_t kMarker = 0x4B52444D41524B45; // "EKRAMDRK"

/// A dump file, read back.
class Dump {
public:
    // The whole file is held as bytes; every reader below works on offsets into it.
    explicit Dump(const std::string& path) : m_bytes(ReadFileBytes(path)) {}
    // A read that would run past the end returns a value-initialized T, so a missing stream or a
    // truncated file reads as zeros and the loops below see a count of 0 instead of reading out of
    // range.
    template <class T> T At(std::uint64_t offset) const {
        T value{};
        if (offset + sizeof value <= m_bytes.size())
            std::memcpy(&value, m_bytes.data() + offset, sizeof value);
        return value;
    }
    std::string Signature() const { return m_bytes.substr(0, 4); }
    /// The RVA and size of a stream, 0/0 when absent.
    std::pair<std::uint32_t, std::uint32_t> Stream(std::uint32_t type) const {
        // The header holds the stream count at offset 8 and the directory's offset at 12; each
        // directory entry is 12 bytes with the type first, the size at +4 and the RVA at +8, which
        // is why the pair comes back RVA first.
        const auto count = At<std::uint32_t>(8), directory = At<std::uint32_t>(12);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t entry = directory + i * 12ull;
            if (At<std::uint32_t>(entry) == type)
                return {At<std::uint32_t>(entry + 8), At<std::uint32_t>(entry + 4)};
        }
        return {0, 0};
    }
    // Out-of-range requests give an empty string rather than a partial one.
    std::string Bytes(std::uint64_t offset, std::uint64_t size) const {
        return offset + size <= m_bytes.size() ? m_bytes.substr(offset, size) : std::string();
    }
    /// The module names (UTF-16 kept to ASCII) with their CodeView records.
    std::vector<std::pair<std::string, std::string>> Modules() const {
        std::vector<std::pair<std::string, std::string>> modules;
        // The list starts with a 32-bit count; module records of 108 bytes follow, each with its
        // name's RVA at +20 and its CodeView record's size and RVA at +76 and +80.
        const auto list = Stream(4).first;
        for (std::uint32_t i = 0; i < At<std::uint32_t>(list); ++i) {
            const std::uint64_t module = list + 4 + i * 108ull;
            const auto nameAt = At<std::uint32_t>(module + 20);
            std::string name;
            // The name is stored as a 32-bit byte length followed by UTF-16 units; each unit is
            // cut to its low byte, so a length of 20 gives 10 characters.
            for (std::uint32_t c = 0; c < At<std::uint32_t>(nameAt) / 2; ++c)
                name += char(At<std::uint16_t>(nameAt + 4 + c * 2));
            modules.emplace_back(
                name, Bytes(At<std::uint32_t>(module + 80), At<std::uint32_t>(module + 76)));
        }
        return modules;
    }

private:
    std::string m_bytes;
};

/// A thread that keeps a marker on its stack and waits until the test lets it go.
class WaitingThread {
public:
    // The constructor waits for m_ready, so Id() is valid as soon as the object exists and the
    // marker is already on the thread's stack.
    WaitingThread() {
        m_thread = std::thread([this] {
            // volatile keeps the four markers stored in the stack frame, and the read after the
            // wait keeps the array live until the thread is released.
            volatile std::uint64_t onStack[4] = {kMarker, kMarker, kMarker, kMarker};
            m_id = GetCurrentThreadId();
            m_ready.set_value();
            m_release.get_future().wait();
            (void)onStack[0];
        });
        m_ready.get_future().wait();
    }
    // Releasing before join is required: the thread blocks on m_release, so join alone would never
    // return.
    ~WaitingThread() {
        m_release.set_value();
        m_thread.join();
    }
    DWORD Id() const { return m_id; }

private:
    // Declared before m_thread, so both promises exist when the thread's lambda starts using them.
    std::promise<void> m_ready, m_release;
    std::atomic<DWORD> m_id{0};
    std::thread m_thread;
};

// A failed CreateFileA is only reported through EXPECT_NE; the invalid handle still goes to
// MiniDumpWriteDump, whose result is returned. The file is closed before the caller reads it back.
BOOL WriteDump(const std::string& path, MINIDUMP_TYPE type,
               PMINIDUMP_EXCEPTION_INFORMATION exception = nullptr) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    const BOOL written = MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, type,
                                           exception, nullptr, nullptr);
    CloseHandle(file);
    return written;
}

/// The thread record of a thread id: its stack range and its context's RVA.
struct ThreadRecord {
    bool found = false;
    std::uint64_t stackStart = 0;
    std::uint32_t stackSize = 0, stackRva = 0, contextRva = 0;
};

// The thread list is read like the module list: a 32-bit count, then 48-byte records with the id
// at +0, the stack start at +24, the stack size at +32, its RVA at +36 and the context's RVA at
// +44. An unknown id gives found false and zeros.
ThreadRecord FindThread(const Dump& dump, DWORD id) {
    const auto list = dump.Stream(3).first;
    for (std::uint32_t i = 0; i < dump.At<std::uint32_t>(list); ++i) {
        const std::uint64_t thread = list + 4 + i * 48ull;
        if (dump.At<std::uint32_t>(thread) == id)
            return {true, dump.At<std::uint64_t>(thread + 24), dump.At<std::uint32_t>(thread + 32),
                    dump.At<std::uint32_t>(thread + 36), dump.At<std::uint32_t>(thread + 44)};
    }
    return {};
}

TEST(MiniDumpWriter, NormalDumpHoldsEveryThreadsRegistersAndStackAndTheModules) {
    WaitingThread waiting;
    const std::string path = MakeTempFolder("dumps") + "/normal.dmp";
    // Writing while WaitingThread is parked puts at least two threads into the dump: the waiting
    // one and the test's own.
    ASSERT_TRUE(WriteDump(path, MiniDumpNormal));
    const Dump dump(path);
    ASSERT_EQ(dump.Signature(), "MDMP");
    const auto system = dump.Stream(7).first;
    EXPECT_EQ(dump.At<std::uint16_t>(system), 9) << "x86-64";
    EXPECT_EQ(dump.At<std::uint32_t>(system + 20), 0x8201u) << "Linux";
    EXPECT_EQ(dump.Stream(6).first, 0u) << "no exception without exception information";
    EXPECT_NE(dump.Stream(5).first, 0u);
    EXPECT_EQ(dump.Stream(9).first, 0u) << "no full memory";

    const ThreadRecord thread = FindThread(dump, waiting.Id());
    ASSERT_TRUE(thread.found);
    ASSERT_NE(thread.contextRva, 0u);
    const CONTEXT context = dump.At<CONTEXT>(thread.contextRva);
    EXPECT_EQ(context.ContextFlags & CONTEXT_FULL, CONTEXT_FULL);
    // The saved stack pointer must lie at or above the recorded stack start.
    EXPECT_GE(context.Rsp, thread.stackStart);
    std::string marker(8, '\0');
    std::memcpy(marker.data(), &kMarker, 8);
    // Three markers in a row (24 bytes) are searched for, so a single stray copy of the value
    // elsewhere cannot satisfy the check.
    EXPECT_NE(dump.Bytes(thread.stackRva, thread.stackSize).find(marker + marker + marker),
              std::string::npos)
        << "the waiting thread's stack holds its marker";
    EXPECT_TRUE(FindThread(dump, GetCurrentThreadId()).found);

    bool library = false;
    // Only modules whose name contains libkrd.so are checked; their CodeView record must start
    // with the four signature bytes and carry at least 16 bytes after them.
    for (const auto& [name, codeView] : dump.Modules()) {
        if (name.find("libkrd.so") == std::string::npos)
            continue;
        library = true;
        EXPECT_EQ(codeView.substr(0, 4), "LEpB") << "an ELF build id";
        EXPECT_GE(codeView.size(), 4u + 16u);
    }
    EXPECT_TRUE(library);
}

TEST(MiniDumpWriter, FullDumpHoldsTheHeap) {
    // 1 << 17 values of 8 bytes make a 1 MiB buffer that a full dump must contain byte for byte.
    std::vector<std::uint64_t> heap(1 << 17, kMarker ^ 0xFFFF);
    const std::string path = MakeTempFolder("dumps") + "/full.dmp";
    ASSERT_TRUE(WriteDump(path, MiniDumpWithFullMemory));
    const Dump dump(path);
    const auto list = dump.Stream(9).first;
    ASSERT_NE(list, 0u);
    const auto address = reinterpret_cast<std::uint64_t>(heap.data());
    // Here the count is 64 bits at +0 and a base RVA at +8; the ranges' bytes follow one another
    // from that base, so each range's RVA is the base plus the sizes of all ranges before it,
    // which is why rva grows by size on every pass, matched or not.
    std::uint64_t rva = dump.At<std::uint64_t>(list + 8);
    bool found = false;
    for (std::uint64_t i = 0; i < dump.At<std::uint64_t>(list); ++i) {
        const auto start = dump.At<std::uint64_t>(list + 16 + i * 16);
        const auto size = dump.At<std::uint64_t>(list + 24 + i * 16);
        // Only a range that holds the whole buffer counts; a buffer split across two ranges would
        // leave found false.
        if (address >= start && address + heap.size() * 8 <= start + size) {
            found = true;
            EXPECT_EQ(dump.Bytes(rva + (address - start), heap.size() * 8),
                      std::string(reinterpret_cast<const char*>(heap.data()), heap.size() * 8));
        }
        rva += size;
    }
    EXPECT_TRUE(found);
}

TEST(MiniDumpWriter, ExceptionInformationNamesTheThreadAndItsRegisters) {
    WaitingThread waiting;
    EXCEPTION_RECORD record{};
    record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    record.ExceptionAddress = reinterpret_cast<LPVOID>(0x1234);
    record.NumberParameters = 2;
    record.ExceptionInformation[1] = 0x10;
    // The context is made up: Rip matches the exception address, and Rsp points at a local so it
    // lies on this thread's stack.
    CONTEXT context{};
    context.ContextFlags = CONTEXT_FULL;
    context.Rip = 0x1234;
    context.Rsp = reinterpret_cast<DWORD64>(&context);
    EXCEPTION_POINTERS pointers{&record, &context};
    // The exception is attributed to the waiting thread, not to the one writing the dump; FALSE
    // says the pointers belong to this process.
    MINIDUMP_EXCEPTION_INFORMATION information{waiting.Id(), &pointers, FALSE};
    const std::string path = MakeTempFolder("dumps") + "/exception.dmp";
    ASSERT_TRUE(WriteDump(path, MiniDumpNormal, &information));
    const Dump dump(path);
    const auto stream = dump.Stream(6).first;
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(dump.At<std::uint32_t>(stream), waiting.Id());
    // The exception code field holds the signal number.
    EXPECT_EQ(dump.At<std::uint32_t>(stream + 8), std::uint32_t(SIGSEGV))
        << "as Linux dumps name it";
    EXPECT_EQ(dump.At<std::uint64_t>(stream + 24), 0x1234u);
    // Three parameters although the record has two: the exception code is put in front, so +40 is
    // the code, +48 the first original parameter (0) and +56 the second (0x10).
    EXPECT_EQ(dump.At<std::uint32_t>(stream + 32), 3u);
    EXPECT_EQ(dump.At<std::uint64_t>(stream + 40), 0xC0000005u) << "the exception code first";
    EXPECT_EQ(dump.At<std::uint64_t>(stream + 56), 0x10u);
    const ThreadRecord thread = FindThread(dump, waiting.Id());
    // The waiting thread's own context is replaced by the one passed in, so its Rip reads 0x1234.
    EXPECT_EQ(dump.At<CONTEXT>(thread.contextRva).Rip, 0x1234u)
        << "the thread is listed with the registers of the exception";
}

TEST(MiniDumpWriter, RejectsWhatItCannotWrite) {
    const std::string path = MakeTempFolder("dumps") + "/never.dmp";
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    // Each case changes one argument of an otherwise valid call: another process id, an unknown
    // kind of dump, or no file handle.
    const struct {
        const char* what;
        DWORD processId;
        HANDLE file;
        DWORD type;
        DWORD error;
    } cases[] = {
        {"another process", GetCurrentProcessId() + 1, file, MiniDumpNormal,
         ERROR_INVALID_PARAMETER},
        {"an unknown kind", GetCurrentProcessId(), file, 0x4, ERROR_INVALID_PARAMETER},
        {"no file", GetCurrentProcessId(), INVALID_HANDLE_VALUE, MiniDumpNormal,
         ERROR_INVALID_HANDLE},
    };
    for (const auto& c : cases) {
        // Resetting the last error first keeps a value left by an earlier call from passing the
        // check.
        SetLastError(0);
        EXPECT_FALSE(MiniDumpWriteDump(GetCurrentProcess(), c.processId, c.file,
                                       MINIDUMP_TYPE(c.type), nullptr, nullptr, nullptr))
            << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    CloseHandle(file);
    // None of the rejected calls may have written a byte into the file created above.
    EXPECT_EQ(ReadFileBytes(path), "");
}

TEST(CrashSignals, BecomeTheExceptionsOfTheirKind) {
    ucontext_t context{};
    // Every case uses this context, so each must report 0x401000 as the exception address and copy
    // 0x7ff000100000 as Rsp.
    context.uc_mcontext.gregs[REG_RIP] = 0x401000;
    context.uc_mcontext.gregs[REG_RSP] = 0x7ff000100000;
    // The second case's fault address lies 8 bytes below Rsp, and a SIGSEGV there is expected as a
    // stack overflow while a null fault stays an access violation; a SIGBUS at that same address
    // is still an access violation.
    const struct {
        int signal, code;
        std::uintptr_t fault;
        DWORD exception;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0x0, EXCEPTION_ACCESS_VIOLATION},
        {SIGSEGV, SEGV_MAPERR, 0x7ff0000ffff8, EXCEPTION_STACK_OVERFLOW},
        {SIGBUS, BUS_ADRERR, 0x7ff0000ffff8, EXCEPTION_ACCESS_VIOLATION},
        {SIGFPE, FPE_INTDIV, 0, EXCEPTION_INT_DIVIDE_BY_ZERO},
        {SIGFPE, FPE_INTOVF, 0, EXCEPTION_INT_OVERFLOW},
        {SIGFPE, FPE_FLTDIV, 0, EXCEPTION_FLT_DIVIDE_BY_ZERO},
        {SIGFPE, FPE_FLTINV, 0, EXCEPTION_FLT_INVALID_OPERATION},
        {SIGILL, ILL_ILLOPC, 0, EXCEPTION_ILLEGAL_INSTRUCTION},
        {SIGILL, ILL_PRVOPC, 0, EXCEPTION_PRIV_INSTRUCTION},
        {SIGTRAP, TRAP_BRKPT, 0, EXCEPTION_BREAKPOINT},
        {SIGABRT, SI_TKILL, 0, STATUS_FATAL_APP_EXIT},
    };
    for (const auto& c : cases) {
        EXCEPTION_RECORD record;
        CONTEXT registers;
        ASSERT_TRUE(krd::ExceptionFromSignal(c.signal, c.code, reinterpret_cast<void*>(c.fault),
                                             &context, record, registers));
        EXPECT_EQ(record.ExceptionCode, c.exception) << c.signal << "/" << c.code;
        EXPECT_EQ(record.ExceptionAddress, reinterpret_cast<LPVOID>(0x401000));
        EXPECT_EQ(registers.Rsp, 0x7ff000100000u);
    }
    EXCEPTION_RECORD record;
    CONTEXT registers;
    // A signal outside the crash signals is refused.
    EXPECT_FALSE(krd::ExceptionFromSignal(SIGUSR1, 0, nullptr, &context, record, registers));
}

// Does nothing, so that it can be told apart from SIG_DFL by its address.
void HostSignalHandler(int) {}
// A terminate handler must not return, hence the abort.
void HostTerminateHandler() {
    std::abort();
}

TEST(CrashSignals, LeftToTheHostStayWithIt) {
    const int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
    auto handlerOf = [](int signalNumber) {
        struct sigaction current {};
        sigaction(signalNumber, nullptr, &current);
        return current;
    };
    // The library's handler, installed at load, is recognised on SIGSEGV by its SA_SIGINFO flag.
    ASSERT_TRUE(handlerOf(SIGSEGV).sa_flags & SA_SIGINFO) << "the library arms at load";
    krd::LeaveCrashesToTheHost();
    for (const int signalNumber : crashSignals)
        EXPECT_EQ(handlerOf(signalNumber).sa_handler, SIG_DFL) << signalNumber;
    // The host installs its own; arming again, as every new thread does, leaves them alone.
    signal(SIGABRT, &HostSignalHandler);
    std::set_terminate(&HostTerminateHandler);
    krd::ArmExceptionDispatch();
    std::thread([] { krd::ArmExceptionDispatch(); }).join();
    EXPECT_EQ(handlerOf(SIGABRT).sa_handler, &HostSignalHandler);
    // SIGSEGV stays at SIG_DFL although the host set nothing for it, so arming does not take back
    // a signal once left to the host.
    EXPECT_EQ(handlerOf(SIGSEGV).sa_handler, SIG_DFL);
    EXPECT_EQ(std::get_terminate(), &HostTerminateHandler);
    // Restoring the default keeps the do-nothing handler from swallowing a later abort in this
    // process.
    signal(SIGABRT, SIG_DFL);
}

} // namespace
