// CGlobalObjectUeberwachung.h: the process's record of which watched objects are alive.
#pragma once

#include <krd/platform/base.h>

/// Objects register themselves on construction and leave on destruction, so that code holding
/// a plain pointer can ask whether the object still exists. The same object may be registered
/// more than once. Every operation holds the lock.
class KRD_API CGlobalObjectUeberwachung {
public:
    void OnConstruction(CObject* object);
    /// Removes the last registration of the object; nothing when it has none.
    void OnDestruction(CObject* object);
    bool IsCurrentConstructed(CObject* object);

private:
    int GetIndex_NoLock(CObject* object);

    CCriticalSection m_Lock;
    CArray<CObject*, CObject*> m_Objects;
};

/// The one watch of the process, created on first use.
KRD_API CGlobalObjectUeberwachung& GetGlobalObjectUeberwachung();
