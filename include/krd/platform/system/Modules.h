// Modules.h: loading and freeing modules, their handles, names and exported functions.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

#ifndef ERROR_BAD_EXE_FORMAT
#define ERROR_BAD_EXE_FORMAT 193L
#endif

// Reasons of a module's entry notification (DllMain).
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

// LoadLibraryExA flags. A module is loaded either with its code (no flag) or as a data file
// whose resources alone are read.
#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_LIBRARY_AS_IMAGE_RESOURCE 0x00000020
#define LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE 0x00000040

typedef INT_PTR (*FARPROC)();

/// Loads a shared object with its code (dlopen) and returns its handle, the load base
/// address. The name is a Windows-form or Linux path, or a bare file name searched the way
/// the dynamic linker searches (".so" is tried when the name has no extension). Each load
/// must be matched by FreeLibrary. Null with ERROR_MOD_NOT_FOUND (no such file) or
/// ERROR_BAD_EXE_FORMAT (not loadable).
KRD_API HINSTANCE LoadLibraryA(LPCSTR fileName);

/// With LOAD_LIBRARY_AS_DATAFILE (alone or with DONT_RESOLVE_DLL_REFERENCES or the other data
/// flags) reads only the module's resources from its file: no code of it runs, and only the
/// resource functions and FreeLibrary accept the handle. Without flags it is LoadLibraryA.
/// DONT_RESOLVE_DLL_REFERENCES alone cannot be honoured (a shared object's start-up code
/// always runs) and fails with ERROR_INVALID_PARAMETER; the file handle must be null.
KRD_API HINSTANCE LoadLibraryExA(LPCSTR fileName, HANDLE file, DWORD flags);

/// Frees a module of LoadLibraryA or LoadLibraryExA. The program and the libraries it was
/// linked with stay loaded (TRUE). Unknown handle: FALSE with ERROR_INVALID_HANDLE.
KRD_API BOOL FreeLibrary(HINSTANCE module);

/// An exported function or variable of exactly that module. Null with ERROR_PROC_NOT_FOUND,
/// or ERROR_INVALID_HANDLE for a handle that is no loaded module with code.
KRD_API FARPROC GetProcAddress(HINSTANCE module, LPCSTR procName);

/// The handle of a loaded module: null gives the program's executable; a name is compared
/// without regard to case with each module's file name, with it without its library suffix
/// ("libkrd" for libkrd.so.1) and with it after removing a ".dll" or ".so" from the name; a
/// path names the file. Null with ERROR_MOD_NOT_FOUND.
KRD_API HINSTANCE GetModuleHandleA(LPCSTR moduleName);
