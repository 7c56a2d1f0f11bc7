// CObject.cpp: the root class and the registry of run-time classes.
#include <krd/platform/base/CObject.h>

#include <krd/platform/base/detail/ThreadSafety.h>

#include <cstring>
#include <vector>

namespace {

// Holds the classes that RuntimeClassRegistration adds at run time. FromName searches them after
// the library's own section.
struct ClassRegistry {
    krd::Mutex lock;
    std::vector<CRuntimeClass*> classes KRD_GUARDED_BY(lock);
};

// Built on first use, so a registration made from another static initializer finds the registry
// constructed whatever the order of initialization.
ClassRegistry& Registry() {
    static ClassRegistry registry;
    return registry;
}

using RuntimeClassEntry = CRuntimeClass* (*)();

// The library's own classes: the entries of its section "krd_runtime_classes", bounded by the
// symbols the linker defines for such a section.
extern "C" {
// These are weak, so when the section has no entries both symbols are null and FindLibraryClass
// returns at once.
extern const RuntimeClassEntry __start_krd_runtime_classes[]
    __attribute__((weak, visibility("hidden")));
extern const RuntimeClassEntry __stop_krd_runtime_classes[]
    __attribute__((weak, visibility("hidden")));
}

// Exact, case-sensitive match of names; each entry is a function that yields its class.
CRuntimeClass* FindLibraryClass(LPCSTR className) {
    for (const RuntimeClassEntry* entry = __start_krd_runtime_classes;
         entry != nullptr && entry != __stop_krd_runtime_classes; ++entry) {
        CRuntimeClass* c = (*entry)();
        if (std::strcmp(c->m_lpszClassName, className) == 0)
            return c;
    }
    return nullptr;
}

} // namespace

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr;
}

// A class counts as derived from itself. The walk ends at a class whose base function is null.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* baseClass) const {
    for (const CRuntimeClass* c = this; c != nullptr;
         c = c->m_pfnGetBaseClass != nullptr ? c->m_pfnGetBaseClass() : nullptr) {
        if (c == baseClass)
            return TRUE;
    }
    return FALSE;
}

// The library section is searched first, so a registered class that has the same name as a library
// class is never returned. Among registered classes, the earliest registration wins.
CRuntimeClass* CRuntimeClass::FromName(LPCSTR className) {
    if (className == nullptr)
        return nullptr;
    if (CRuntimeClass* c = FindLibraryClass(className))
        return c;
    ClassRegistry& registry = Registry();
    krd::MutexLock guard(registry.lock);
    for (CRuntimeClass* c : registry.classes) {
        if (std::strcmp(c->m_lpszClassName, className) == 0)
            return c;
    }
    return nullptr;
}

krd::RuntimeClassRegistration::RuntimeClassRegistration(CRuntimeClass* runtimeClass) {
    ClassRegistry& registry = Registry();
    krd::MutexLock guard(registry.lock);
    registry.classes.push_back(runtimeClass);
}

CObject::~CObject() = default;

// CObject has no base and no creation function, so CreateObject on its class returns null.
CRuntimeClass* CObject::GetThisClass() {
    static CRuntimeClass runtimeClass = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF,
                                         nullptr, nullptr};
    return &runtimeClass;
}

CRuntimeClass* CObject::GetRuntimeClass() const {
    return GetThisClass();
}

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}
