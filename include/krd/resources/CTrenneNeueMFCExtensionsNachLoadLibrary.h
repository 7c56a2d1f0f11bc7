// CTrenneNeueMFCExtensionsNachLoadLibrary.h: detaches the resources of the modules loaded while
// the guard lives.
#pragma once

#include <krd/resources/CResourceManager.h>

/// Create it before loading further modules and let it end after their start-up has run: every
/// resource manager that appeared meanwhile leaves the framework's resource chain and frees its
/// language and string modules; the managers that existed before stay untouched.
class KRD_API CTrenneNeueMFCExtensionsNachLoadLibrary {
public:
    CTrenneNeueMFCExtensionsNachLoadLibrary();
    ~CTrenneNeueMFCExtensionsNachLoadLibrary();
    CTrenneNeueMFCExtensionsNachLoadLibrary(const CTrenneNeueMFCExtensionsNachLoadLibrary&) =
        delete;
    CTrenneNeueMFCExtensionsNachLoadLibrary&
    operator=(const CTrenneNeueMFCExtensionsNachLoadLibrary&) = delete;

private:
    CArray<CResourceManager*, CResourceManager*> m_Snapshot;
};
