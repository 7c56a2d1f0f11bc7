// KernelHandles.cpp: the process's table of kernel handles and CloseHandle.
#include "KernelHandles.h"

#include <krd/platform/system/FileHandles.h>

#include <krd/platform/base/detail/ThreadSafety.h>

#include "PosixError.h"

#include <unordered_map>

namespace krd {
namespace {

// The lock guards the map and the counter together, so taking a new value and entering its object
// happen as one step.
struct HandleTable {
    Mutex lock;
    std::unordered_map<UINT_PTR, std::shared_ptr<KernelObject>> objects KRD_GUARDED_BY(lock);
    UINT_PTR lastValue KRD_GUARDED_BY(lock) = 0;
};

HandleTable& Table() {
    // Never destroyed: handles may still be closed by destructors of other static objects.
    static HandleTable* table = new HandleTable;
    return *table;
}

} // namespace

KernelObject::~KernelObject() = default;

// Values run 4, 8, 12 and on, so the first handle is 4 and none is 0.
HANDLE InsertHandle(std::shared_ptr<KernelObject> object) {
    HandleTable& table = Table();
    MutexLock guard(table.lock);
    // Multiples of four, like the handles of Windows.
    table.lastValue += 4;
    table.objects.emplace(table.lastValue, std::move(object));
    return reinterpret_cast<HANDLE>(table.lastValue);
}

// The owner is returned as a copy, so the object outlives a concurrent RemoveHandle while this
// caller still uses it.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
    HandleTable& table = Table();
    MutexLock guard(table.lock);
    const auto found = table.objects.find(reinterpret_cast<UINT_PTR>(handle));
    return found == table.objects.end() ? nullptr : found->second;
}

std::shared_ptr<KernelObject> RemoveHandle(HANDLE handle) {
    HandleTable& table = Table();
    MutexLock guard(table.lock);
    const auto found = table.objects.find(reinterpret_cast<UINT_PTR>(handle));
    if (found == table.objects.end())
        return nullptr;
    std::shared_ptr<KernelObject> object = std::move(found->second);
    table.objects.erase(found);
    return object;
}

} // namespace krd

// Looking up first leaves objects that refuse CloseHandle in the table. If another thread removes
// the handle between the lookup and the removal, RemoveHandle finds nothing, so only one of two
// racing closes succeeds.
BOOL CloseHandle(HANDLE handle) {
    const std::shared_ptr<krd::KernelObject> object = krd::LookupHandle(handle);
    if (object == nullptr || !object->ClosedByCloseHandle())
        return krd::FailWith(ERROR_INVALID_HANDLE);
    if (krd::RemoveHandle(handle) == nullptr)
        return krd::FailWith(ERROR_INVALID_HANDLE);
    return TRUE;
}
