// TemporaryWrappers.h: per-thread wrapper objects for handles that FromHandle hands out.
#pragma once

#include <memory>
#include <unordered_map>

namespace krd {

/// Wrappers of type T for handles, made on first request and kept until the thread ends; they
/// never own the handle.
template <typename T, typename Handle> T* TemporaryWrapper(Handle handle) {
    if (!handle)
        return nullptr;
    struct Holder {
        std::unique_ptr<T> object;
        ~Holder() {
            if (object)
                object->Detach();
        }
    };
    thread_local std::unordered_map<const void*, Holder> wrappers;
    Holder& holder = wrappers[handle];
    if (!holder.object) {
        holder.object = std::make_unique<T>();
        holder.object->Attach(handle);
    }
    return holder.object.get();
}

} // namespace krd
