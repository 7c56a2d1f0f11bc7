// CTrenneNeueMFCExtensionsNachLoadLibrary.cpp: detaches the resources of the modules loaded while
// the guard lives.
#include <krd/resources/CTrenneNeueMFCExtensionsNachLoadLibrary.h>

CTrenneNeueMFCExtensionsNachLoadLibrary::CTrenneNeueMFCExtensionsNachLoadLibrary() {
    // The managers live when the guard is built. Any manager added after this is one the guard
    // will tear down.
    CResourceManager::GetCurrentLoadedResourceManager(m_Snapshot);
}

CTrenneNeueMFCExtensionsNachLoadLibrary::~CTrenneNeueMFCExtensionsNachLoadLibrary() {
    CArray<CResourceManager*, CResourceManager*> now;
    CResourceManager::GetCurrentLoadedResourceManager(now);
    // A manager is known when its pointer is in the snapshot. Managers added since construction
    // lose their own and shadow resources.
    for (INT_PTR i = 0; i < now.GetSize(); ++i) {
        bool known = false;
        for (INT_PTR k = 0; k < m_Snapshot.GetSize() && !known; ++k)
            known = m_Snapshot[k] == now[i];
        if (!known) {
            now[i]->DoneResources();
            now[i]->DoneShadowResources();
        }
    }
}
