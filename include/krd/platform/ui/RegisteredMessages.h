// RegisteredMessages.h: window messages registered by name, shared by all processes of a prefix.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/WinUser.h>

/// The message number of the name, 0xC000..0xFFFF, the same in every process of the user on
/// this prefix; names are compared without regard to case. 0 for an empty name or when the
/// table is full.
KRD_API UINT RegisterWindowMessageA(LPCSTR name);
