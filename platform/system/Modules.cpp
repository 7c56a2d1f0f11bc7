// Modules.cpp: loading and freeing modules, their handles, names and exported functions.
#include <krd/platform/system/Modules.h>

#include <krd/platform/base/LastError.h>

#include "platform/system/ModuleTable.h"

#include <string>

namespace {

constexpr DWORD kDataFileFlags =
    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE | LOAD_LIBRARY_AS_IMAGE_RESOURCE;

bool IsPath(const std::string& name) {
    return name.find_first_of("/\\:") != std::string::npos;
}

/// Linux path of a module name: paths go through the drive map, bare names stay for the
/// dynamic linker's search.
std::string HostName(const std::string& name) {
    if (!IsPath(name))
        return name;
    std::string path = name;
    if (path.size() >= 2 && (path[1] == ':') && (path[0] == 'Z' || path[0] == 'z'))
        path = path.substr(2);
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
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
    return Finish(krd::LoadDataModule(HostName(fileName)));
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
