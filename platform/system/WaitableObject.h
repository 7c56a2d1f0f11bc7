// WaitableObject.h: a kernel object that WaitForSingleObject can wait for (threads, processes).
#pragma once

#include <krd/platform/base/WinTypes.h>

#include "KernelHandles.h"

namespace krd {

class WaitableObject : public KernelObject {
public:
    /// Waits until the object is signalled or the time is up: WAIT_OBJECT_0 or WAIT_TIMEOUT.
    virtual DWORD Wait(DWORD milliseconds) = 0;
};

} // namespace krd
