// CrashReport.h: the texts of a crash report (exception names, the module line) and the source
// of its module list.
#pragma once

#include <krd/platform/base.h>

#include <vector>

namespace krd {

/// One module of the crash report's module list: its handle (base address) and its name.
struct CrashReportModule {
    HINSTANCE instance = nullptr;
    CString name;
};

/// Fills the list with copies of the registered modules, in registration order.
using CrashReportModuleSource = void (*)(std::vector<CrashReportModule>& modules);

/// Installed by the start-up: where the crash report takes its module list from (the instance
/// registry). Without a source the list holds only the program.
KRD_API void SetCrashReportModuleSource(CrashReportModuleSource source);

/// The modules of the installed source (empty without one).
KRD_API std::vector<CrashReportModule> CrashReportModules();

/// The report's name of an exception code ("access violation", ...; "unbekannte Ausnahme
/// <decimal / hex>" for other codes).
KRD_API CString ExceptionName(DWORD code);

/// "Module <name> base address: <base>" for the module that holds the address: the registered
/// module with the greatest base below it, or "<current program>" (instance handle
/// appInstance) when that base is greater and still below; an empty name and a null base when
/// none lies below.
KRD_API CString ModuleLine(const void* address, const std::vector<CrashReportModule>& modules,
                           HINSTANCE appInstance);

/// The library's build date as the compiler stamps it ("Jun  4 2026").
KRD_API CString BuildDate();

} // namespace krd
