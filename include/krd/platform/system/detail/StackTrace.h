// StackTrace.h: the symbolized stack of a thread, from its registers.
#pragma once

#include <krd/platform/base/CString.h>
#include <krd/platform/base/KrdApi.h>
#include <krd/platform/system/ExceptionFilter.h>

namespace krd {

/// The frames of the stack that the registers describe (the thread must be stopped, or be the
/// crashed thread waiting in its handler), innermost first, one line each:
/// "#n 0x00007f0012345678 function + 0x1c (/path/file.cpp:42) [module]". Function, file and
/// line come from the modules' symbols and debug information where they have them. At most
/// maxFrames lines; empty when the stack cannot be read.
KRD_API CString SymbolizedStackTrace(const CONTEXT& context, int maxFrames = 64);

} // namespace krd
