// Processes.h: starting programs as processes, waiting for them and their 32-bit exit codes,
// ending them, finding programs on the search path and telling their binary type.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>
#include <krd/platform/system/FileHandles.h>
#include <krd/platform/system/Threads.h>

// STARTUPINFOA flags.
#define STARTF_USESHOWWINDOW 0x00000001u
#define STARTF_USESTDHANDLES 0x00000100u

// Creation flags that are accepted (a process here has no console or priority class of its own).
#define DEBUG_PROCESS 0x00000001u
#define DEBUG_ONLY_THIS_PROCESS 0x00000002u
#define DETACHED_PROCESS 0x00000008u
#define CREATE_NEW_CONSOLE 0x00000010u
#define NORMAL_PRIORITY_CLASS 0x00000020u
#define CREATE_NEW_PROCESS_GROUP 0x00000200u
#define CREATE_UNICODE_ENVIRONMENT 0x00000400u
#define CREATE_NO_WINDOW 0x08000000u

// GetBinaryTypeA results.
#define SCS_32BIT_BINARY 0u
#define SCS_DOS_BINARY 1u
#define SCS_WOW_BINARY 2u
#define SCS_PIF_BINARY 3u
#define SCS_POSIX_BINARY 4u
#define SCS_OS216_BINARY 5u
#define SCS_64BIT_BINARY 6u

#define ERROR_BAD_EXE_FORMAT 193L
#define ERROR_ENVVAR_NOT_FOUND 203L

struct STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    BYTE* lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
typedef STARTUPINFOA* LPSTARTUPINFOA;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

/// Starts a program as a new process; never through a shell. The command line is split as
/// Windows splits it: the program name is the first word, or the text between the first pair
/// of double quotes; the arguments follow the rules of the C runtime (quotes group, a quote
/// after backslashes is escaped by an odd count of them). A program given as applicationName
/// is taken as it is; otherwise a name without a folder is searched in the program's folder,
/// the current folder and PATH. An unquoted name ends at the first blank: a path with blanks
/// must be quoted (no guessing at which blank the name ends, so text after a blank can never
/// choose another program). Programs here carry no extension: a name ending in ".exe" that
/// does not exist as written finds the file without it. The child gets the standard streams
/// and no other descriptor; environment: the caller's, or the ANSI block given. Handles,
/// standard handles and suspended starts are not supported (ERROR_NOT_SUPPORTED). On success
/// the process and thread handles (both waitable, closed with CloseHandle) and the ids are
/// filled in; the thread id is the process id.
KRD_API BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine,
                            LPSECURITY_ATTRIBUTES processAttributes,
                            LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                            DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory,
                            LPSTARTUPINFOA startupInfo, LPPROCESS_INFORMATION processInformation);

/// STILL_ACTIVE (259) while the process runs. Once it ended: the full 32-bit code a program of
/// this library passed to ExitProcess, else its 8-bit exit status; a process ended by a signal
/// gives the code Windows gives for the matching crash (0xC0000005 for SIGSEGV and SIGBUS,
/// 0xC000001D, 0xC0000094, 0x80000003), 3 for SIGABRT, 1 for other signals, and the code given
/// to TerminateProcess when that ended it.
KRD_API BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);

/// Ends the process at once (SIGKILL); its exit code becomes the code given. FALSE with
/// ERROR_ACCESS_DENIED when it had ended already.
KRD_API BOOL TerminateProcess(HANDLE process, UINT exitCode);

/// Ends the calling process with the 32-bit code (the library's exit handlers run). A parent
/// that started it with CreateProcessA reads the whole code; others see its low 8 bits.
[[noreturn]] KRD_API void ExitProcess(UINT exitCode);

/// The process id of a process handle; 0 for anything else.
KRD_API DWORD GetProcessId(HANDLE process);

/// SCS_32BIT_BINARY or SCS_64BIT_BINARY for an ELF program or library of that class. FALSE
/// with ERROR_BAD_EXE_FORMAT for any other file, and the file error when it cannot be read.
KRD_API BOOL GetBinaryTypeA(LPCSTR applicationName, LPDWORD binaryType);

/// Searches the file in the folders of path (separated by ";"), or, when path is null, in the
/// program's folder, the current folder and the folders of PATH. The extension is appended
/// when the name has none. Returns the length of the full path copied into the buffer, the
/// size needed (with the NUL) when the buffer is too small, or 0 with ERROR_FILE_NOT_FOUND.
/// filePart, when given, points at the name inside the buffer.
KRD_API DWORD SearchPathA(LPCSTR path, LPCSTR fileName, LPCSTR extension, DWORD bufferLength,
                          LPSTR buffer, LPSTR* filePart);

/// The value of an environment variable (Windows-1252). Returns its length copied into the
/// buffer, the size needed (with the NUL) when the buffer is too small, or 0 with
/// ERROR_ENVVAR_NOT_FOUND.
KRD_API DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
