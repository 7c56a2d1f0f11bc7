// Modules.cpp: loading and freeing modules, their handles, names and exported functions.
#include <krd/platform/system/Modules.h>

#include <krd/platform/base/LastError.h>

#include <krd/platform/system/detail/DriveMap.h>
#include <krd/platform/system/detail/ModuleTable.h>

#include <string>

namespace {

constexpr DWORD kDataFileFlags =
    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE | LOAD_LIBRARY_AS_IMAGE_RESOURCE;

bool IsPath(const std::string& name) {
    return name.find_first_of("/\\:") != std::string::npos;
}

/// Linux path of a module name: paths go through the drive map (with the case-insensitive
/// lookup of the file functions), bare names stay for the dynamic linker's search.
std::string HostName(const std::string& name) {
    return IsPath(name) ? krd::ResolvedHostPath(name) : name;
}

HINSTANCE Finish(const krd::ModuleLoad& load) {
    if (load.module == nullptr)
        SetLastError(load.error);
    return load.module;
}

} // namespace

HINSTANCE LoadLibraryA(LPCSTR fileName) {
    if (fileName == nullptr || *fileName == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::string name = HostName(fileName);
    if (name.empty()) { // a drive the map does not have
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    krd::ModuleLoad load = krd::LoadCodeModule(name);
    if (load.module == nullptr && !IsPath(name) && name.find('.') == std::string::npos)
        load = krd::LoadCodeModule(name + ".so");
    return Finish(load);
}

HINSTANCE LoadLibraryExA(LPCSTR fileName, HANDLE file, DWORD flags) {
    if (file != nullptr || (flags & ~(kDataFileFlags | DONT_RESOLVE_DLL_REFERENCES)) != 0 ||
        flags == DONT_RESOLVE_DLL_REFERENCES) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if ((flags & kDataFileFlags) == 0)
        return LoadLibraryA(fileName);
    if (fileName == nullptr || *fileName == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::string name = HostName(fileName);
    if (name.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return Finish(krd::LoadDataModule(name));
}

BOOL FreeLibrary(HINSTANCE module) {
    if (module == nullptr || !krd::FreeModule(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

FARPROC GetProcAddress(HINSTANCE module, LPCSTR procName) {
    if (module == nullptr)
        module = krd::ExecutableModule();
    if (krd::IsDataModule(module) || !krd::ModuleHostPath(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Functions are found by name only; a number (an ordinal) names nothing here.
    if (procName == nullptr || IS_INTRESOURCE(procName)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* symbol = krd::ModuleSymbol(module, procName);
    if (symbol == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

HINSTANCE GetModuleHandleA(LPCSTR moduleName) {
    if (moduleName == nullptr)
        return krd::ExecutableModule();
    const HINSTANCE module = krd::FindLoadedModule(HostName(moduleName));
    if (module == nullptr)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return module;
}
