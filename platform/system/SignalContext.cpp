// SignalContext.cpp: a crash signal as an exception: its code, its record and the registers of
// the interrupted thread. Everything here runs inside signal handlers and is async-signal-safe.
#include "SignalContext.h"

#include <krd/platform/system/detail/ExceptionDispatch.h>

#include <cstring>
#include <pthread.h>
#include <sys/ucontext.h>

#if !defined(__x86_64__)
#error "the crash handling reads x86-64 registers"
#endif

namespace krd {
namespace {

// The stack of the thread as pthread reports it, noted when the thread is armed: the signal
// handler cannot ask (pthread_getattr_np allocates).
thread_local std::uintptr_t tStackLow = 0;

// A fault this close below the stack's end, or this close to the stack pointer in unmapped
// memory, is the stack running out: the guard page and what a large frame skips over.
constexpr std::uintptr_t kOverflowReach = 1u << 20;
constexpr std::uintptr_t kNearStackPointer = 64u << 10;

DWORD CodeOfSigfpe(int signalCode) {
    switch (signalCode) {
    case FPE_INTDIV:
        return EXCEPTION_INT_DIVIDE_BY_ZERO;
    case FPE_INTOVF:
        return EXCEPTION_INT_OVERFLOW;
    case FPE_FLTDIV:
        return EXCEPTION_FLT_DIVIDE_BY_ZERO;
    case FPE_FLTOVF:
        return EXCEPTION_FLT_OVERFLOW;
    case FPE_FLTUND:
        return EXCEPTION_FLT_UNDERFLOW;
    case FPE_FLTRES:
        return EXCEPTION_FLT_INEXACT_RESULT;
    case FPE_FLTSUB:
        return EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
    default:
        return EXCEPTION_FLT_INVALID_OPERATION;
    }
}

DWORD CodeOfSigill(int signalCode) {
    return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? EXCEPTION_PRIV_INSTRUCTION
                                                                : EXCEPTION_ILLEGAL_INSTRUCTION;
}

} // namespace

void ContextFromUcontext(const void* userContext, CONTEXT& context) {
    std::memset(&context, 0, sizeof context);
    const auto* uc = static_cast<const ucontext_t*>(userContext);
    const greg_t* g = uc->uc_mcontext.gregs;
    context.ContextFlags = CONTEXT_FULL | CONTEXT_SEGMENTS;
    context.Rax = DWORD64(g[REG_RAX]);
    context.Rcx = DWORD64(g[REG_RCX]);
    context.Rdx = DWORD64(g[REG_RDX]);
    context.Rbx = DWORD64(g[REG_RBX]);
    context.Rsp = DWORD64(g[REG_RSP]);
    context.Rbp = DWORD64(g[REG_RBP]);
    context.Rsi = DWORD64(g[REG_RSI]);
    context.Rdi = DWORD64(g[REG_RDI]);
    context.R8 = DWORD64(g[REG_R8]);
    context.R9 = DWORD64(g[REG_R9]);
    context.R10 = DWORD64(g[REG_R10]);
    context.R11 = DWORD64(g[REG_R11]);
    context.R12 = DWORD64(g[REG_R12]);
    context.R13 = DWORD64(g[REG_R13]);
    context.R14 = DWORD64(g[REG_R14]);
    context.R15 = DWORD64(g[REG_R15]);
    context.Rip = DWORD64(g[REG_RIP]);
    context.EFlags = DWORD(g[REG_EFL]);
    // REG_CSGSFS packs cs, gs and fs into 16 bits each; the data segments are flat on x86-64.
    const auto segments = std::uint64_t(g[REG_CSGSFS]);
    context.SegCs = WORD(segments & 0xFFFF);
    context.SegGs = WORD((segments >> 16) & 0xFFFF);
    context.SegFs = WORD((segments >> 32) & 0xFFFF);
    context.SegSs = 0x2B;
    context.SegDs = context.SegEs = 0;
    if (uc->uc_mcontext.fpregs != nullptr) {
        static_assert(sizeof(*uc->uc_mcontext.fpregs) == sizeof(context.FltSave));
        std::memcpy(context.FltSave, uc->uc_mcontext.fpregs, sizeof context.FltSave);
        context.MxCsr = uc->uc_mcontext.fpregs->mxcsr;
    }
}

void NoteThreadStackBounds() {
    if (tStackLow != 0)
        return;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return;
    void* low = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attributes, &low, &size) == 0)
        tStackLow = reinterpret_cast<std::uintptr_t>(low);
    pthread_attr_destroy(&attributes);
}

bool IsStackOverflowFault(const void* faultAddress, DWORD64 stackPointer) {
    const auto fault = reinterpret_cast<std::uintptr_t>(faultAddress);
    if (tStackLow != 0 && fault < tStackLow + 4096 && fault + kOverflowReach >= tStackLow)
        return true;
    const std::uintptr_t distance =
        fault > stackPointer ? fault - stackPointer : stackPointer - fault;
    return distance < kNearStackPointer;
}

bool ExceptionFromSignal(int signalNumber, int signalCode, const void* faultAddress,
                         const void* userContext, EXCEPTION_RECORD& record, CONTEXT& context) {
    std::memset(&record, 0, sizeof record);
    ContextFromUcontext(userContext, context);
    record.ExceptionAddress = reinterpret_cast<LPVOID>(context.Rip);
    switch (signalNumber) {
    case SIGSEGV:
    case SIGBUS: {
        const bool overflow =
            signalNumber == SIGSEGV && IsStackOverflowFault(faultAddress, context.Rsp);
        record.ExceptionCode = overflow ? EXCEPTION_STACK_OVERFLOW : EXCEPTION_ACCESS_VIOLATION;
        // Bit 1 of the page-fault error code says the access was a write.
        const auto* uc = static_cast<const ucontext_t*>(userContext);
        record.NumberParameters = 2;
        record.ExceptionInformation[0] = (uc->uc_mcontext.gregs[REG_ERR] & 2) != 0 ? 1 : 0;
        record.ExceptionInformation[1] = reinterpret_cast<ULONG_PTR>(faultAddress);
        return true;
    }
    case SIGFPE:
        record.ExceptionCode = CodeOfSigfpe(signalCode);
        return true;
    case SIGILL:
        record.ExceptionCode = CodeOfSigill(signalCode);
        return true;
    case SIGTRAP:
        record.ExceptionCode = EXCEPTION_BREAKPOINT;
        return true;
    case SIGABRT:
        record.ExceptionCode = STATUS_FATAL_APP_EXIT;
        record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
        return true;
    default:
        return false;
    }
}

} // namespace krd
