// CResourceHandler.cpp: scoped switches of the framework's current resource module.
#include <krd/resources/CResourceHandler.h>

#include <krd/platform/afx/ResourceChain.h>
#include <krd/resources/CResourceManager.h>

// The previous resource handle is saved in the initializer, before the switch, so that Restore can
// put it back.
IMPLEMENT_DYNAMIC(CResourceHandler, CObject)

CResourceHandler::CResourceHandler(HINSTANCE module) : m_hSaved(AfxGetResourceHandle()) {
    AfxSetResourceHandle(module);
}

CResourceHandler::~CResourceHandler() {
    Restore();
}

void CResourceHandler::Restore() {
    // A null saved handle means the switch has already been undone, so an explicit Restore
    // followed by the destructor restores only once.
    if (m_hSaved == nullptr)
        return;
    AfxSetResourceHandle(m_hSaved);
    m_hSaved = nullptr;
}

IMPLEMENT_DYNAMIC(CTempResourceHandler, CObject)

CTempResourceHandler::CTempResourceHandler(HINSTANCE module) {
    // The module is mapped to its manager's language module where one is loaded. A null result
    // leaves the current handle in place, though it is still saved.
    const HINSTANCE translated = TranslateInstanceToLangDLLSofernVorhanden(module);
    m_hSaved = AfxGetResourceHandle();
    if (translated != nullptr)
        AfxSetResourceHandle(translated);
}

CTempResourceHandler::~CTempResourceHandler() {
    Restore();
}

void CTempResourceHandler::Restore() {
    if (m_hSaved == nullptr)
        return;
    AfxSetResourceHandle(m_hSaved);
    m_hSaved = nullptr;
}
