// SignalContext.h: a crash signal as an exception: its code, its record and the registers of the
// interrupted thread.
#pragma once

#include <krd/platform/system/ExceptionFilter.h>

#include <csignal>

namespace krd {

/// The registers of a ucontext_t (as a signal handler or getcontext gets them) as a CONTEXT.
void ContextFromUcontext(const void* userContext, CONTEXT& context);

/// The lowest address of the calling thread's stack as it was noted when the thread was armed
/// (0 when unknown); a fault just below it is a stack overflow.
void NoteThreadStackBounds();
bool IsStackOverflowFault(const void* faultAddress, DWORD64 stackPointer);

} // namespace krd
