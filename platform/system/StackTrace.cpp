// StackTrace.cpp: the symbolized stack of a thread, unwound and named with libdw.
//
// libdw unwinds from the registers given (the crashed thread's, from its exception) with the
// modules' call-frame information and reads the stack through the kernel, so a bad stack
// pointer ends the walk instead of faulting. Names come from the symbol tables, files and lines
// from the debug information of the modules (or their separate debug files).
#include <krd/platform/system/detail/StackTrace.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <string>
#include <sys/uio.h>
#include <unistd.h>

namespace krd {
namespace {

struct Unwind {
    const CONTEXT* context;
    pid_t process;
    bool reported = false;
    int maxFrames;
    Dwfl* dwfl;
    std::string text;
    int count = 0;
};

pid_t NextThread(Dwfl*, void* arg, void** threadArg) {
    auto* unwind = static_cast<Unwind*>(arg);
    if (unwind->reported)
        return 0;
    unwind->reported = true;
    *threadArg = unwind;
    return unwind->process; // the thread's id is only a key here; the registers are ours
}

bool ReadMemory(Dwfl*, Dwarf_Addr address, Dwarf_Word* result, void* arg) {
    auto* unwind = static_cast<Unwind*>(arg);
    iovec local{result, sizeof *result};
    iovec remote{reinterpret_cast<void*>(address), sizeof *result};
    return ::process_vm_readv(unwind->process, &local, 1, &remote, 1, 0) == sizeof *result;
}

bool SetInitialRegisters(Dwfl_Thread* thread, void* arg) {
    const CONTEXT& c = *static_cast<Unwind*>(arg)->context;
    // The DWARF register numbers of x86-64: rax rdx rcx rbx rsi rdi rbp rsp r8..r15 rip.
    const Dwarf_Word registers[17] = {c.Rax, c.Rdx, c.Rcx, c.Rbx, c.Rsi, c.Rdi, c.Rbp, c.Rsp, c.R8,
                                      c.R9,  c.R10, c.R11, c.R12, c.R13, c.R14, c.R15, c.Rip};
    return dwfl_thread_state_registers(thread, 0, 17, registers);
}

std::string Demangled(const char* name) {
    int status = 0;
    char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (plain == nullptr)
        return name;
    std::string result = plain;
    std::free(plain);
    return result;
}

std::string BaseName(const char* path) {
    const std::string text = path != nullptr ? path : "";
    const size_t slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

void DescribeFrame(Unwind& unwind, Dwarf_Addr pc, bool activation) {
    // A return address points behind the call; the call itself names the right line.
    const Dwarf_Addr lookup = activation ? pc : pc - 1;
    char line[128];
    std::snprintf(line, sizeof line, "#%d 0x%016" PRIx64, unwind.count, std::uint64_t(pc));
    std::string text = line;
    Dwfl_Module* module = dwfl_addrmodule(unwind.dwfl, lookup);
    if (module != nullptr) {
        GElf_Off offset = 0;
        GElf_Sym symbol;
        if (const char* name =
                dwfl_module_addrinfo(module, lookup, &offset, &symbol, nullptr, nullptr, nullptr)) {
            std::snprintf(line, sizeof line, " + 0x%" PRIx64, std::uint64_t(pc - lookup + offset));
            text += " " + Demangled(name) + line;
        }
        int number = 0;
        if (Dwfl_Line* source = dwfl_module_getsrc(module, lookup)) {
            if (const char* file =
                    dwfl_lineinfo(source, nullptr, &number, nullptr, nullptr, nullptr))
                text += " (" + std::string(file) + ":" + std::to_string(number) + ")";
        }
        const char* moduleName =
            dwfl_module_info(module, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        text += " [" + BaseName(moduleName) + "]";
    }
    unwind.text += text + "\n";
    ++unwind.count;
}

int OnFrame(Dwfl_Frame* frame, void* arg) {
    auto& unwind = *static_cast<Unwind*>(arg);
    Dwarf_Addr pc = 0;
    bool activation = false;
    if (!dwfl_frame_pc(frame, &pc, &activation))
        return DWARF_CB_ABORT;
    DescribeFrame(unwind, pc, activation);
    return unwind.count < unwind.maxFrames ? DWARF_CB_OK : DWARF_CB_ABORT;
}

} // namespace

CString SymbolizedStackTrace(const CONTEXT& context, int maxFrames) {
    char* debugPath = nullptr;
    const Dwfl_Callbacks callbacks{&dwfl_linux_proc_find_elf, &dwfl_standard_find_debuginfo,
                                   nullptr, &debugPath};
    Dwfl* dwfl = dwfl_begin(&callbacks);
    if (dwfl == nullptr)
        return CString();
    Unwind unwind{&context, ::getpid(), false, maxFrames, dwfl, {}, 0};
    dwfl_report_begin(dwfl);
    const bool reported = dwfl_linux_proc_report(dwfl, unwind.process) == 0;
    dwfl_report_end(dwfl, nullptr, nullptr);
    static const Dwfl_Thread_Callbacks threadCallbacks{&NextThread,          nullptr, &ReadMemory,
                                                       &SetInitialRegisters, nullptr, nullptr};
    if (reported && dwfl_attach_state(dwfl, nullptr, unwind.process, &threadCallbacks, &unwind)) {
        dwfl_getthread_frames(dwfl, unwind.process, &OnFrame, &unwind);
    } else if (reported) {
        DescribeFrame(unwind, context.Rip, true); // at least the faulting place
    }
    dwfl_end(dwfl);
    return CString(unwind.text.c_str());
}

} // namespace krd
