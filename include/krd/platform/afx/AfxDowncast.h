// AfxDowncast.h: DYNAMIC_DOWNCAST, the checked down-cast along the framework's run-time classes.
#pragma once

#include <krd/platform/base/CObject.h>

namespace krd {
/// The object as a T when it is one (IsKindOf), else null.
template <class T> T* DynamicDowncast(CObject* object) {
    return object != nullptr && object->IsKindOf(RUNTIME_CLASS(T)) ? static_cast<T*>(object)
                                                                   : nullptr;
}
template <class T> const T* DynamicDowncast(const CObject* object) {
    return object != nullptr && object->IsKindOf(RUNTIME_CLASS(T)) ? static_cast<const T*>(object)
                                                                   : nullptr;
}
} // namespace krd

#define DYNAMIC_DOWNCAST(class_name, object) (::krd::DynamicDowncast<class_name>(object))
