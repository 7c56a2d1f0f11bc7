// CRestoreCWD.h: a guard that makes a folder current and restores the former current folder.
#pragma once

#include <krd/platform/base.h>

/// Saves the current folder and, with a folder argument, makes that folder's full path the
/// current one; the saved folder is restored by Restore and when the object ends. The
/// current folder belongs to the process: the change affects all threads.
class KRD_API CRestoreCWD : public CObject {
    DECLARE_DYNAMIC(CRestoreCWD)
public:
    explicit CRestoreCWD(const char* folder = nullptr);
    ~CRestoreCWD() override;
    /// Makes the saved folder current again; it stays saved. Does nothing when the current
    /// folder could not be read at construction.
    void Restore();

private:
    WCHAR* m_pSavedFolder;
};
