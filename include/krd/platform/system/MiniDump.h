// MiniDump.h: dump files of the running process in the minidump format (MDMP) that debuggers
// open (lldb -c file.dmp program).
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>
#include <krd/platform/system/ExceptionFilter.h>

/// What a dump holds. Every dump holds the system information, the module list with the build
/// id of each module, and the thread list with each thread's registers; with exception
/// information also the exception stream.
enum MINIDUMP_TYPE : DWORD {
    /// Besides: the stack of every thread.
    MiniDumpNormal = 0x00000000,
    /// Besides: all readable memory of the process (what a core file would hold).
    MiniDumpWithFullMemory = 0x00000002,
};

struct MINIDUMP_EXCEPTION_INFORMATION {
    DWORD ThreadId;
    PEXCEPTION_POINTERS ExceptionPointers;
    BOOL ClientPointers; ///< must be FALSE: the pointers are the writer's own
};
typedef MINIDUMP_EXCEPTION_INFORMATION* PMINIDUMP_EXCEPTION_INFORMATION;

struct MINIDUMP_USER_STREAM_INFORMATION;
struct MINIDUMP_CALLBACK_INFORMATION;
typedef MINIDUMP_USER_STREAM_INFORMATION* PMINIDUMP_USER_STREAM_INFORMATION;
typedef MINIDUMP_CALLBACK_INFORMATION* PMINIDUMP_CALLBACK_INFORMATION;

/// Writes a dump of the calling process (GetCurrentProcess() and its id: other processes are
/// not supported) into the file, which must be open for writing; it is written from its start.
/// The other threads are stopped while their registers and stacks are taken (a thread that does
/// not answer within a fifth of a second is listed without registers). The thread named in the
/// exception information is taken as it was at the exception. User streams and callbacks are
/// not supported and must be null. FALSE with ERROR_INVALID_PARAMETER for anything else
/// that is not supported, ERROR_INVALID_HANDLE for a file handle that is no writable file, or
/// the error of the failed write.
KRD_API BOOL MiniDumpWriteDump(HANDLE process, DWORD processId, HANDLE file, MINIDUMP_TYPE dumpType,
                               PMINIDUMP_EXCEPTION_INFORMATION exceptionParam,
                               PMINIDUMP_USER_STREAM_INFORMATION userStreamParam,
                               PMINIDUMP_CALLBACK_INFORMATION callbackParam);

/// The type of MiniDumpWriteDump, for pointers to it.
typedef BOOL (*MINIDUMPWRITEDUMP)(HANDLE process, DWORD processId, HANDLE file,
                                  MINIDUMP_TYPE dumpType,
                                  PMINIDUMP_EXCEPTION_INFORMATION exceptionParam,
                                  PMINIDUMP_USER_STREAM_INFORMATION userStreamParam,
                                  PMINIDUMP_CALLBACK_INFORMATION callbackParam);
