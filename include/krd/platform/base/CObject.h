// CObject.h: the root class with run-time class information, and its declaration macros.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

class CObject;

/// What a class knows about itself at run time: its name, its base and, for classes declared
/// creatable, how to make a new object.
struct KRD_API CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* (*m_pfnGetBaseClass)();

    /// A new object of the class, or null when the class is not creatable.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* baseClass) const;
    /// The class registered under this name (IMPLEMENT_DYNAMIC and friends), or null.
    static CRuntimeClass* FromName(LPCSTR className);
};

namespace krd {
/// Registers a run-time class of a program or module for CRuntimeClass::FromName; used by the
/// IMPLEMENT macros outside the library.
struct KRD_API RuntimeClassRegistration {
    explicit RuntimeClassRegistration(CRuntimeClass* runtimeClass);
};
} // namespace krd

#if defined(KRD_BUILDING_LIBRARY)
// The library's own classes are listed in a section of its file instead, so that loading the
// library runs no code for them; CRuntimeClass::FromName reads that list.
#define KRD_REGISTER_RUNTIMECLASS(class_name)                                                        \
    [[gnu::used,                                                                                     \
      gnu::section(                                                                                  \
          "krd_runtime_classes")]] static CRuntimeClass* (*const                                     \
                                                              krdRuntimeClassEntry_##class_name)() = \
        &class_name::GetThisClass;
#else
#define KRD_REGISTER_RUNTIMECLASS(class_name)                                                      \
    static const krd::RuntimeClassRegistration krdRuntimeClassRegistration_##class_name(           \
        class_name::GetThisClass());
#endif

/// Base of the framework's class tree. Objects are not copyable, as in the framework.
class KRD_API CObject {
public:
    virtual ~CObject();
    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;
    static CRuntimeClass* GetThisClass();

    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

protected:
    CObject() = default;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)                                                                \
public:                                                                                            \
    static CRuntimeClass* GetThisClass();                                                          \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                              \
    DECLARE_DYNAMIC(class_name)                                                                    \
    static CObject* CreateObject();

#define KRD_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, create)                            \
    CRuntimeClass* class_name::GetThisClass() {                                                    \
        static CRuntimeClass runtimeClass = {#class_name, static_cast<int>(sizeof(class_name)),    \
                                             0xFFFF, create, &base_class_name::GetThisClass};      \
        return &runtimeClass;                                                                      \
    }                                                                                              \
    CRuntimeClass* class_name::GetRuntimeClass() const {                                           \
        return class_name::GetThisClass();                                                         \
    }                                                                                              \
    KRD_REGISTER_RUNTIMECLASS(class_name)

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
    KRD_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                           \
    CObject* class_name::CreateObject() {                                                          \
        return new class_name;                                                                     \
    }                                                                                              \
    KRD_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)
