// CWinApp.h: the application object as far as the crash report reaches it: its module handle
// and the save of every modified document.
#pragma once

#include <krd/platform/base/CObject.h>

/// The one application object of a program. Constructing it makes it the object AfxGetApp
/// returns; destroying it clears that again.
class KRD_API CWinApp : public CObject {
public:
    CWinApp();
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    /// Saves every modified document after asking; FALSE when the user cancelled. The base has
    /// no documents and returns TRUE.
    virtual BOOL SaveAllModified();

    /// The program's module handle (its load address).
    HINSTANCE m_hInstance = nullptr;
};

/// The application object, or null when the program has none.
KRD_API CWinApp* AfxGetApp();
