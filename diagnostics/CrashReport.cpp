// CrashReport.cpp: the texts of a crash report (exception names, the module line, the build date)
// and the source of its module list.
#include <krd/diagnostics/detail/CrashReport.h>

#include <atomic>

namespace krd {
namespace {

// Null until SetCrashReportModuleSource is called, and then CrashReportModules returns an empty
// list; atomic, so setting and reading on different threads needs no lock.
constinit std::atomic<CrashReportModuleSource> gModuleSource{nullptr};

struct ExceptionNameEntry {
    DWORD code;
    const char* name;
};

// ExceptionName searches this table from the start; a code that is not in it gets the formatted
// unknown-exception text instead.
constexpr ExceptionNameEntry kExceptionNames[] = {
    {0xC0000005, "access violation"},      {0x80000001, "guard page violation"},
    {0x80000002, "datatype misalignment"}, {0x80000003, "breakpoint"},
    {0x80000004, "single step"},           {0xC0000006, "in-page error"},
    {0xC000001D, "illegal instruction"},   {0xC0000025, "noncontinuable exception"},
    {0xC0000026, "invalid disposition"},   {0xC000008C, "array bounds exceeded"},
    {0xC000008D, "flt denormal operand"},  {0xC000008E, "flt divide by zero"},
    {0xC000008F, "flt inexact result"},    {0xC0000090, "flt invalid operation"},
    {0xC0000091, "flt overflow"},          {0xC0000092, "flt stack check"},
    {0xC0000093, "flt underflow"},         {0xC0000094, "int divide by zero"},
    {0xC0000095, "int overflow"},          {0xC0000096, "priv instruction"},
    {0xC00000FD, "stack overflow"},        {0xC0000409, "stack overrun"},
};

} // namespace

void SetCrashReportModuleSource(CrashReportModuleSource source) {
    gModuleSource.store(source);
}

std::vector<CrashReportModule> CrashReportModules() {
    std::vector<CrashReportModule> modules;
    // The source fills the vector it is handed; with no source the returned list stays empty.
    if (const CrashReportModuleSource source = gModuleSource.load())
        source(modules);
    return modules;
}

CString ExceptionName(DWORD code) {
    for (const ExceptionNameEntry& entry : kExceptionNames)
        if (entry.code == code)
            return entry.name;
    CString name;
    // The same code is written twice, first in decimal and then in hex.
    name.Format("unbekannte Ausnahme <%u / %x>", code, code);
    return name;
}

CString ModuleLine(const void* address, const std::vector<CrashReportModule>& modules,
                   HINSTANCE appInstance) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    CString name;
    std::uintptr_t base = 0;
    for (const CrashReportModule& module : modules) {
        const auto candidate = reinterpret_cast<std::uintptr_t>(module.instance);
        // Keeps the module with the highest base strictly below the address. With bases 0x1000 and
        // 0x5000, address 0x6000 picks 0x5000 and address 0x3000 picks 0x1000; if no base lies
        // below, base stays 0 and the name stays empty.
        if (candidate < at && candidate > base) {
            base = candidate;
            name = module.name;
        }
    }
    const auto program = reinterpret_cast<std::uintptr_t>(appInstance);
    // The program's own instance is judged by the same rule and replaces a module only when its
    // base is strictly higher.
    if (program < at && program > base) {
        base = program;
        name = "<current program>";
    }
    CString line;
    line.Format("Module %s base address: %p", name.GetString(), reinterpret_cast<void*>(base));
    return line;
}

CString BuildDate() {
    // __DATE__ is fixed when this file is compiled, so it changes only when this file is rebuilt.
    return __DATE__;
}

} // namespace krd
