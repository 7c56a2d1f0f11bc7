// CCreateDestroyChecker.cpp: the balance of a bar's window creations and destructions.
#include <krd/menus/CZUVAzuzBaseToolBar.h>

#include <krd/diagnostics/UnhandledExceptionFilter.h>

// A create must find the counts equal, so a second creation without a destroy in between is
// reported before it is counted.
void CCreateDestroyChecker::OnCreate() {
    if (m_nCreateCalled != m_nDestroyCalled)
        AssertInternerFehler("CMFCToolBar::OnCreate bisher CreateCalled: %d DestroyCalled: %d\n"
                             "(Beide Werte sollten gleich sein.)",
                             m_nCreateCalled, m_nDestroyCalled);
    ++m_nCreateCalled;
}

void CCreateDestroyChecker::OnDestroy() {
    // Counted first and checked after, so each destroy must bring the counts level again.
    ++m_nDestroyCalled;
    // The same checker serves the menu bars, whose name the text carries.
    if (m_nCreateCalled != m_nDestroyCalled)
        AssertInternerFehler("CZUVAzuzBaseMenuBar::OnDestroy bisher CreateCalled: %d "
                             "DestroyCalled: %d\n(Beide Werte sollten gleich sein.)",
                             m_nCreateCalled, m_nDestroyCalled);
}

// At the end only 0/0 (never created) or 1/1 (created and destroyed once) is accepted; 2/2 is
// reported too.
void CCreateDestroyChecker::OnObjectGone() const {
    const bool balanced = (m_nCreateCalled == 0 && m_nDestroyCalled == 0) ||
                          (m_nCreateCalled == 1 && m_nDestroyCalled == 1);
    if (!balanced)
        AssertInternerFehler("CMFCToolBar::~CMFCToolBar CreateCalled: %d DestroyCalled: %d",
                             m_nCreateCalled, m_nDestroyCalled);
    // The owner must also be gone from the global toolbar list. Finding it there means it was
    // created and never destroyed.
    for (const CMFCToolBar* toolBar : CMFCToolBar::GetAllToolbars())
        if (toolBar == m_pOwner)
            AssertInternerFehler("CMFCToolBar::~CMFCToolBar Create ohne Destroy aufgerufen");
}
