// CResourceHandler.h: scoped switches of the framework's current resource module, and the pair
// of a resource id and its module.
#pragma once

#include <krd/platform/base.h>

/// Makes the module the framework's current resource module until Restore or the end of the
/// object's life, which bring back the module current before.
class KRD_API CResourceHandler : public CObject {
    DECLARE_DYNAMIC(CResourceHandler)
public:
    explicit CResourceHandler(HINSTANCE module);
    ~CResourceHandler() override;
    void Restore();

private:
    HINSTANCE m_hSaved = nullptr; // null: nothing to restore
};

/// As CResourceHandler, for the module's language module when it has one
/// (TranslateInstanceToLangDLLSofernVorhanden); a null module leaves the current one.
class KRD_API CTempResourceHandler : public CObject {
    DECLARE_DYNAMIC(CTempResourceHandler)
public:
    explicit CTempResourceHandler(HINSTANCE module);
    ~CTempResourceHandler() override;
    void Restore();

private:
    HINSTANCE m_hSaved = nullptr; // null: nothing to restore
};

/// A resource id and the module that holds it.
class KRD_API CResourceIDAndInstanceTupel : public CObject {
public:
    CResourceIDAndInstanceTupel(UINT id, HINSTANCE module) : m_nID(id), m_hInstance(module) {}
    CResourceIDAndInstanceTupel(const CResourceIDAndInstanceTupel& other)
        : CObject(), m_nID(other.m_nID), m_hInstance(other.m_hInstance) {}
    CResourceIDAndInstanceTupel& operator=(const CResourceIDAndInstanceTupel& other) {
        m_nID = other.m_nID;
        m_hInstance = other.m_hInstance;
        return *this;
    }

    UINT m_nID;
    HINSTANCE m_hInstance;
};
