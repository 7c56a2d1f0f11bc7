// ModuleTable.h: what the port layer knows of module handles: the loaded ELF objects (a
// handle is the object's load base address), the modules loaded as data files, and their
// resources.
#pragma once

#include <krd/platform/base/WinTypes.h>

#include <krd/platform/system/detail/ResourceBlob.h>

#include <memory>
#include <optional>
#include <string>

namespace krd {

/// Result of loading a module: the handle, or the Windows error code.
struct ModuleLoad {
    HINSTANCE module = nullptr;
    DWORD error = ERROR_SUCCESS;
};

/// The handle of the running program's executable.
HINSTANCE ExecutableModule();

/// The handle of the loaded module whose image holds the address, or null.
HINSTANCE ModuleContaining(const void* address);

/// The Linux path of a loaded module's file; nothing for a data-file module or an unknown
/// handle. Null stands for the executable.
std::optional<std::string> ModuleHostPath(HINSTANCE module);

/// The first loaded module whose file matches the name (see GetModuleHandleA), or null.
HINSTANCE FindLoadedModule(const std::string& name);

/// True for a handle given out by LoadDataModule and not yet freed.
bool IsDataModule(HINSTANCE module);

/// The resources of a module (null: the executable). Holds a reference on them: they stay
/// valid while the caller keeps it, even when the module is freed meanwhile.
std::shared_ptr<const ResourceBlob> ModuleResources(HINSTANCE module);

/// dlopen of the file, counted per handle so that FreeModule closes what it opened.
ModuleLoad LoadCodeModule(const std::string& hostPath);
/// Reads the resources of the file without running anything of it.
ModuleLoad LoadDataModule(const std::string& hostPath);
/// Frees a module loaded by one of the two; true for a module that stays loaded because it
/// was not loaded by them (the program and the libraries it was linked with).
bool FreeModule(HINSTANCE module);
/// The address of an exported symbol of that very module (not of its dependencies).
void* ModuleSymbol(HINSTANCE module, const char* name);

} // namespace krd
