// CMFCVisualManager.cpp: the application's visual manager: which look the station draws in.
#include <krd/platform/afx/CMFCVisualManager.h>

#include <memory>
#include <mutex>

IMPLEMENT_DYNCREATE(CMFCVisualManager, CObject)

namespace {

/// The application's one manager. Managers are made and changed on the user-interface thread,
/// but the lock keeps a worker that asks for the instance from seeing half of a change.
struct ManagerSlot {
    std::mutex lock;
    std::unique_ptr<CMFCVisualManager> instance;
    bool madeByFramework = false;
};

ManagerSlot& Slot() {
    static ManagerSlot slot;
    return slot;
}

/// Puts the manager in place and returns the one it replaces.
std::unique_ptr<CMFCVisualManager> Install(std::unique_ptr<CMFCVisualManager> manager,
                                           bool madeByFramework) {
    krd::ui::SetCurrentLookScheme(manager->GetLookScheme());
    ManagerSlot& slot = Slot();
    std::lock_guard lock(slot.lock);
    std::swap(slot.instance, manager);
    slot.madeByFramework = madeByFramework;
    return manager;
}

} // namespace

CMFCVisualManager::CMFCVisualManager() = default;

CMFCVisualManager::~CMFCVisualManager() = default;

void CMFCVisualManager::SetDefaultManager(CRuntimeClass* managerClass) {
    if (managerClass == nullptr || managerClass->m_pfnCreateObject == nullptr ||
        !managerClass->IsDerivedFrom(RUNTIME_CLASS(CMFCVisualManager)))
        return;
    std::unique_ptr<CObject> object(managerClass->CreateObject());
    auto* manager = dynamic_cast<CMFCVisualManager*>(object.get());
    if (manager == nullptr)
        return;
    object.release();
    // The manager replaced is deleted here, outside the lock.
    Install(std::unique_ptr<CMFCVisualManager>(manager), false);
}

CMFCVisualManager* CMFCVisualManager::GetInstance() {
    {
        ManagerSlot& slot = Slot();
        std::lock_guard lock(slot.lock);
        if (slot.instance)
            return slot.instance.get();
    }
    Install(std::make_unique<CMFCVisualManager>(), true);
    ManagerSlot& slot = Slot();
    std::lock_guard lock(slot.lock);
    return slot.instance.get();
}

void CMFCVisualManager::DestroyInstance(BOOL autoDestroyOnly) {
    std::unique_ptr<CMFCVisualManager> dropped;
    ManagerSlot& slot = Slot();
    std::lock_guard lock(slot.lock);
    if (autoDestroyOnly && !slot.madeByFramework)
        return;
    dropped = std::move(slot.instance);
}

void CMFCVisualManager::RedrawAll() {
    krd::ui::RedrawTopLevelWindows();
}

const krd::ui::LookScheme& CMFCVisualManager::GetLookScheme() const {
    return *krd::ui::LookSchemeForStyle(0);
}
