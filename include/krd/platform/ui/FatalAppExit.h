// FatalAppExit.h: ending the program after a fatal error with a last message.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

/// The exit code of a program that FatalAppExitA ended (the low byte of STATUS_FATAL_APP_EXIT,
/// since a Linux exit status has eight bits).
#define KRD_FATAL_APP_EXIT_CODE 0x15

/// Shows the message in a box without owner (stop icon, the program's file name as caption)
/// and ends the process at once with KRD_FATAL_APP_EXIT_CODE: no exit handlers, no destructors
/// of global objects. The action must be 0.
[[noreturn]] KRD_API void FatalAppExitA(UINT action, LPCSTR messageText);
