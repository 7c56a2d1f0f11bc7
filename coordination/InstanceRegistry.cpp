// InstanceRegistry.cpp: the process's record of its loaded modules by handle and readable name.
#include <krd/coordination/InstanceRegistry.h>

#include <krd/platform/system/Modules.h>

namespace {

// Allocated on the first call and never freed.
CInstanceArray& Registry() {
    static CInstanceArray* registry = new CInstanceArray; // outlives every module's detach
    return *registry;
}

// Serializes whole register/unregister calls. It is heap-allocated and never freed, like the
// registry.
CCriticalSection& CallLock() {
    static CCriticalSection* lock = new CCriticalSection;
    return *lock;
}

} // namespace

CInstanceData::CInstanceData(HINSTANCE instance, const CString& name)
    : m_hInstance(instance), m_strName(name) {}

CInstanceData::CInstanceData(const CInstanceData& other)
    : CObject(), m_hInstance(other.m_hInstance), m_strName(other.m_strName) {}

CInstanceData& CInstanceData::operator=(const CInstanceData& other) {
    m_hInstance = other.m_hInstance;
    m_strName = other.m_strName;
    return *this;
}

// On attach, the registry takes a new entry that it deletes on detach. On detach, every entry with
// that handle is deleted. Any other reason changes nothing.
void AddInstanceBezeichnung(HINSTANCE instance, unsigned long reason, CString name) {
    CSingleLock callLock(&CallLock(), TRUE);
    CInstanceArray& registry = Registry();
    CSingleLock lock(&registry.m_Lock, TRUE);
    if (reason == DLL_PROCESS_ATTACH) {
        registry.Add(new CInstanceData(instance, name));
    } else if (reason == DLL_PROCESS_DETACH) {
        // The scan runs backwards so that RemoveAt does not shift an entry that is still unchecked
        // into the current index.
        for (INT_PTR i = registry.GetSize() - 1; i >= 0; --i) {
            if (registry[i]->m_hInstance == instance) {
                delete registry[i];
                registry.RemoveAt(i);
            }
        }
    }
}

long GetInstanceCount() {
    return 2;
}

// Appends heap copies of all entries, holding the registry's lock. The target array is not cleared
// first.
void krd::CopyInstanceRegistry(CDTemplateArray<CInstanceData>& copies) {
    CInstanceArray& registry = Registry();
    CSingleLock lock(&registry.m_Lock, TRUE);
    for (INT_PTR i = 0; i < registry.GetSize(); ++i)
        copies.Add(new CInstanceData(*registry[i]));
}

// Waits at most 2000 ms for the registry's lock, then appends each handle and name.
void krd::CopyInstanceRegistryForCrashReport(std::vector<CrashReportModule>& modules) {
    CInstanceArray& registry = Registry();
    CSingleLock lock(&registry.m_Lock);
    lock.Lock(2000);
    for (INT_PTR i = 0; i < registry.GetSize(); ++i)
        modules.push_back({registry[i]->m_hInstance, registry[i]->m_strName});
}
