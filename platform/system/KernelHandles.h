// KernelHandles.h: the process's table of kernel handles (files, searches, later processes):
// a HANDLE names a shared object of the port layer until CloseHandle removes it.
#pragma once

#include <krd/platform/base/WinTypes.h>

#include <memory>

namespace krd {

/// Base of everything a HANDLE can name. The object ends (and releases what it holds) when
/// its handle is closed and no call that is still using it holds it any more.
class KernelObject {
public:
    virtual ~KernelObject();
    /// False for objects that CloseHandle must not close (a search is ended by FindClose).
    virtual bool ClosedByCloseHandle() const { return true; }
};

/// Enters the object into the table and returns its new handle (never null, never
/// INVALID_HANDLE_VALUE, never reused in the life of the process).
HANDLE InsertHandle(std::shared_ptr<KernelObject> object);

/// The object of a handle, or null when the handle names nothing.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);

/// The object of a handle when it is of the type T, else null.
template <class T> std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

/// Removes the handle and returns its object (null when the handle names nothing).
std::shared_ptr<KernelObject> RemoveHandle(HANDLE handle);

} // namespace krd
