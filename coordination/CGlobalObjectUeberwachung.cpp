// CGlobalObjectUeberwachung.cpp: the process's record of which watched objects are alive.
#include <krd/coordination/CGlobalObjectUeberwachung.h>

// No duplicate check is done. A pointer added twice stays recorded until it has been destroyed
// twice.
void CGlobalObjectUeberwachung::OnConstruction(CObject* object) {
    CSingleLock lock(&m_Lock, TRUE);
    m_Objects.Add(object);
}

void CGlobalObjectUeberwachung::OnDestruction(CObject* object) {
    CSingleLock lock(&m_Lock, TRUE);
    // Only the most recent entry for the pointer is removed.
    const int index = GetIndex_NoLock(object);
    if (index >= 0)
        m_Objects.RemoveAt(index);
}

bool CGlobalObjectUeberwachung::IsCurrentConstructed(CObject* object) {
    CSingleLock lock(&m_Lock, TRUE);
    return GetIndex_NoLock(object) >= 0;
}

// The caller must hold m_Lock. The scan runs from the newest entry backwards and returns -1 when
// the pointer is absent.
int CGlobalObjectUeberwachung::GetIndex_NoLock(CObject* object) {
    for (INT_PTR i = m_Objects.GetSize() - 1; i >= 0; --i) {
        if (m_Objects[i] == object)
            return static_cast<int>(i);
    }
    return -1;
}

CGlobalObjectUeberwachung& GetGlobalObjectUeberwachung() {
    static CGlobalObjectUeberwachung watch;
    return watch;
}
