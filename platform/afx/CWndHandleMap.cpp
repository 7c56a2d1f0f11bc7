// CWndHandleMap.cpp: from window handles to window objects: the process-wide map of permanent
// objects and each thread's temporary ones.
#include <krd/platform/afx/CWnd.h>

#include <krd/platform/base/detail/ThreadSafety.h>

#include <memory>
#include <shared_mutex>
#include <unordered_map>

namespace krd::afx {
namespace {

/// The permanent objects of all threads: a window's object is found by any thread (a message
/// sent across threads runs in the owner's thread, but other threads ask FromHandle too).
struct PermanentMap {
    std::shared_mutex lock;
    std::unordered_map<HWND, CWnd*> objects;
};

PermanentMap& Permanent() {
    static PermanentMap map;
    return map;
}

/// Objects that only refer to a window of which the framework has no object; they live until
/// the thread's next idle time.
thread_local std::unordered_map<HWND, std::unique_ptr<CWnd>> tTemporary;

} // namespace

void SetPermanent(HWND hwnd, CWnd* wnd) {
    PermanentMap& map = Permanent();
    std::unique_lock guard(map.lock);
    map.objects[hwnd] = wnd;
}

void RemovePermanent(HWND hwnd) {
    PermanentMap& map = Permanent();
    std::unique_lock guard(map.lock);
    map.objects.erase(hwnd);
}

} // namespace krd::afx

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    if (hwnd == nullptr)
        return nullptr;
    krd::afx::PermanentMap& map = krd::afx::Permanent();
    std::shared_lock guard(map.lock);
    const auto found = map.objects.find(hwnd);
    return found != map.objects.end() ? found->second : nullptr;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    if (hwnd == nullptr)
        return nullptr;
    if (CWnd* permanent = FromHandlePermanent(hwnd))
        return permanent;
    auto& temporary = krd::afx::tTemporary[hwnd];
    if (!temporary)
        temporary = std::make_unique<CWnd>(hwnd);
    return temporary.get();
}

void CWnd::DeleteTempMap() {
    // The temporary objects only refer to their windows: detached first, they destroy nothing.
    auto objects = std::move(krd::afx::tTemporary);
    krd::afx::tTemporary.clear();
    for (auto& [hwnd, wnd] : objects)
        wnd->m_hWnd = nullptr;
}

BOOL CWnd::Attach(HWND hwnd) {
    if (hwnd == nullptr || m_hWnd != nullptr || FromHandlePermanent(hwnd) != nullptr)
        return FALSE;
    // A temporary object of the window is no longer needed once it has a permanent one.
    if (const auto found = krd::afx::tTemporary.find(hwnd); found != krd::afx::tTemporary.end()) {
        found->second->m_hWnd = nullptr;
        krd::afx::tTemporary.erase(found);
    }
    m_hWnd = hwnd;
    krd::afx::SetPermanent(hwnd, this);
    return TRUE;
}

HWND CWnd::Detach() {
    const HWND hwnd = m_hWnd;
    if (hwnd != nullptr && FromHandlePermanent(hwnd) == this)
        krd::afx::RemovePermanent(hwnd);
    m_hWnd = nullptr;
    return hwnd;
}
