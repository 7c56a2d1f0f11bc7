// ExceptionFilter.h: structured exceptions as the port layer raises them from crash signals, the
// process's top-level exception filter and its user-mode exception policy.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

// Exception codes. A crash signal becomes one of them: SIGSEGV and SIGBUS an access violation
// (a stack overflow when the fault lies at the end of the thread's stack), SIGFPE the integer
// or floating-point code of its si_code, SIGILL an illegal instruction, SIGTRAP a breakpoint,
// SIGABRT the fatal application exit of abort(); an uncaught C++ exception is 0xE06D7363.
#define EXCEPTION_ACCESS_VIOLATION 0xC0000005u
#define EXCEPTION_GUARD_PAGE 0x80000001u
#define EXCEPTION_DATATYPE_MISALIGNMENT 0x80000002u
#define EXCEPTION_BREAKPOINT 0x80000003u
#define EXCEPTION_SINGLE_STEP 0x80000004u
#define EXCEPTION_IN_PAGE_ERROR 0xC0000006u
#define EXCEPTION_ILLEGAL_INSTRUCTION 0xC000001Du
#define EXCEPTION_NONCONTINUABLE_EXCEPTION 0xC0000025u
#define EXCEPTION_INVALID_DISPOSITION 0xC0000026u
#define EXCEPTION_ARRAY_BOUNDS_EXCEEDED 0xC000008Cu
#define EXCEPTION_FLT_DENORMAL_OPERAND 0xC000008Du
#define EXCEPTION_FLT_DIVIDE_BY_ZERO 0xC000008Eu
#define EXCEPTION_FLT_INEXACT_RESULT 0xC000008Fu
#define EXCEPTION_FLT_INVALID_OPERATION 0xC0000090u
#define EXCEPTION_FLT_OVERFLOW 0xC0000091u
#define EXCEPTION_FLT_STACK_CHECK 0xC0000092u
#define EXCEPTION_FLT_UNDERFLOW 0xC0000093u
#define EXCEPTION_INT_DIVIDE_BY_ZERO 0xC0000094u
#define EXCEPTION_INT_OVERFLOW 0xC0000095u
#define EXCEPTION_PRIV_INSTRUCTION 0xC0000096u
#define EXCEPTION_STACK_OVERFLOW 0xC00000FDu
#define STATUS_STACK_BUFFER_OVERRUN 0xC0000409u
#define STATUS_FATAL_APP_EXIT 0x40000015u
/// The code of a C++ exception that nobody caught (std::terminate).
#define EXCEPTION_CPP_UNCAUGHT 0xE06D7363u

// What a filter returns.
#define EXCEPTION_EXECUTE_HANDLER 1
#define EXCEPTION_CONTINUE_SEARCH 0
#define EXCEPTION_CONTINUE_EXECUTION (-1)

#define EXCEPTION_NONCONTINUABLE 0x1u
#define EXCEPTION_MAXIMUM_PARAMETERS 15

// Which parts of a CONTEXT are filled.
#define CONTEXT_AMD64 0x00100000u
#define CONTEXT_CONTROL (CONTEXT_AMD64 | 0x1u)
#define CONTEXT_INTEGER (CONTEXT_AMD64 | 0x2u)
#define CONTEXT_SEGMENTS (CONTEXT_AMD64 | 0x4u)
#define CONTEXT_FLOATING_POINT (CONTEXT_AMD64 | 0x8u)
#define CONTEXT_FULL (CONTEXT_CONTROL | CONTEXT_INTEGER | CONTEXT_FLOATING_POINT)

struct alignas(16) M128A {
    ULONGLONG Low;
    LONGLONG High;
};

/// The registers of a thread on x86-64, in the layout dump files store them (1232 bytes).
/// FltSave holds the FXSAVE area (x87, MXCSR and the XMM registers).
struct alignas(16) CONTEXT {
    DWORD64 P1Home, P2Home, P3Home, P4Home, P5Home, P6Home;
    DWORD ContextFlags;
    DWORD MxCsr;
    WORD SegCs, SegDs, SegEs, SegFs, SegGs, SegSs;
    DWORD EFlags;
    DWORD64 Dr0, Dr1, Dr2, Dr3, Dr6, Dr7;
    DWORD64 Rax, Rcx, Rdx, Rbx, Rsp, Rbp, Rsi, Rdi;
    DWORD64 R8, R9, R10, R11, R12, R13, R14, R15;
    DWORD64 Rip;
    BYTE FltSave[512];
    M128A VectorRegister[26];
    DWORD64 VectorControl;
    DWORD64 DebugControl, LastBranchToRip, LastBranchFromRip, LastExceptionToRip,
        LastExceptionFromRip;
};
static_assert(sizeof(CONTEXT) == 1232, "the dump files' register layout");
typedef CONTEXT* PCONTEXT;

/// One exception. For an access violation ExceptionInformation[0] is 0 (read) or 1 (write,
/// when the processor says so) and [1] the address that could not be accessed.
struct EXCEPTION_RECORD {
    DWORD ExceptionCode;
    DWORD ExceptionFlags;
    EXCEPTION_RECORD* ExceptionRecord;
    LPVOID ExceptionAddress;
    DWORD NumberParameters;
    ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
};
typedef EXCEPTION_RECORD* PEXCEPTION_RECORD;

struct EXCEPTION_POINTERS {
    PEXCEPTION_RECORD ExceptionRecord;
    PCONTEXT ContextRecord;
};
typedef EXCEPTION_POINTERS* PEXCEPTION_POINTERS;
typedef EXCEPTION_POINTERS* LPEXCEPTION_POINTERS;

typedef LONG (*LPTOP_LEVEL_EXCEPTION_FILTER)(EXCEPTION_POINTERS* exceptionInfo);
typedef LPTOP_LEVEL_EXCEPTION_FILTER PTOP_LEVEL_EXCEPTION_FILTER;

/// Installs the filter that decides about every exception no code handled and returns the one
/// it replaces. The filter runs on the process's crash thread while the faulting thread waits
/// (see docs/decisions/crash-handling.md); EXCEPTION_CONTINUE_EXECUTION resumes the faulting
/// thread, anything else ends the process. Once the installer has been locked
/// (krd::LockUnhandledExceptionFilter) the call changes nothing and returns null.
KRD_API LPTOP_LEVEL_EXCEPTION_FILTER
SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER topLevelFilter);

/// The platform's own handling of an unhandled exception, for a filter that passes one on:
/// nothing is shown or written and the result is EXCEPTION_EXECUTE_HANDLER, so the process
/// ends by the default action of its signal (a core file where the system keeps them).
KRD_API LONG UnhandledExceptionFilter(EXCEPTION_POINTERS* exceptionInfo);

// Bit 0 of the user-mode exception policy: exceptions that leave a callback are swallowed.
#define PROCESS_CALLBACK_FILTER_ENABLED 0x1u

/// The process's user-mode exception policy, bit 0 set when the process starts. The port layer
/// never swallows an exception that leaves a callback, whatever the bit says; the value is kept
/// for programs that read it back. A null flags pointer: FALSE with ERROR_INVALID_PARAMETER.
KRD_API BOOL GetProcessUserModeExceptionPolicy(LPDWORD flags);
KRD_API BOOL SetProcessUserModeExceptionPolicy(DWORD flags);
