// Window.cpp: creating and destroying windows, and the window tree.
#include <krd/platform/base/LastError.h>
#include <krd/platform/system/ThreadIds.h>
#include <krd/platform/ui/Menus.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/Window.h>

#include "DisplayBackend.h"
#include "PowerEvents.h"
#include "StationClient.h"
#include "StationServer.h"
#include "StationState.h"
#include "WindowClass.h"
#include "WindowHooks.h"

#include <algorithm>

using namespace krd::ui;

namespace {

// Used for both x and y of an overlapped top-level window placed with CW_USEDEFAULT.
constexpr int kDefaultOffset = 26;

// The arguments of CreateWindowExA as given, before any defaulting of position or resolution of
// parent and owner.
struct CreateRequest {
    DWORD exStyle;
    LPCSTR className;
    LPCSTR windowName;
    DWORD style;
    int x, y, width, height;
    HWND parent;
    HMENU menu;
    HINSTANCE instance;
    LPVOID param;
};

/// Resolves the parent (children) or owner (top-level windows); false when it is unusable.
bool ResolveRelatives(const CreateRequest& request, HWND& parent, HWND& owner)
    KRD_REQUIRES(gStationLock) {
    // Both outputs start null, so a successful early return leaves a top-level window with neither
    // parent nor owner.
    parent = nullptr;
    owner = nullptr;
    HWND given = request.parent;
    // A message-only parent is treated as no parent at all.
    if (given == HWND_MESSAGE)
        given = nullptr;
    if ((request.style & WS_CHILD) != 0) {
        if (given == nullptr) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return false;
        }
        // A child of the desktop keeps a null parent and is therefore linked among the top-level
        // windows.
        if (IsDesktop(given))
            return true;
        if (FindLocked(given) == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
        parent = given;
        return true;
    }
    if (given == nullptr || IsDesktop(given))
        return true;
    const Window* ownerWindow = FindLockedOrError(given);
    if (ownerWindow == nullptr)
        return false;
    // The owner of a top-level window is always a top-level window.
    while (ownerWindow->parent != nullptr)
        ownerWindow = FindLocked(ownerWindow->parent);
    // A popup whose given owner is a child C of top-level window T gets T as its owner.
    owner = ownerWindow->handle;
    return true;
}

RECT InitialRect(const CreateRequest& request, bool topLevel) {
    int x = request.x, y = request.y, width = request.width, height = request.height;
    // Only an overlapped top-level window (neither popup nor child) gets default placement and
    // size; popups and children get zeros.
    const bool overlapped = topLevel && (request.style & (WS_POPUP | WS_CHILD)) == 0;
    // When x is CW_USEDEFAULT the given y is ignored too: both become 26 for an overlapped window.
    if (x == CW_USEDEFAULT) {
        x = overlapped ? kDefaultOffset : 0;
        y = overlapped ? kDefaultOffset : 0;
    }
    if (width == CW_USEDEFAULT) {
        // On a 1920 by 1080 screen the default is 1440 by 810. The given height is only replaced
        // when width is CW_USEDEFAULT.
        width = overlapped ? GetSystemMetrics(SM_CXSCREEN) * 3 / 4 : 0;
        height = overlapped ? GetSystemMetrics(SM_CYSCREEN) * 3 / 4 : 0;
    }
    // Negative sizes clamp to zero, so the rectangle is never inverted.
    width = std::max(width, 0);
    height = std::max(height, 0);
    return RECT{x, y, x + width, y + height};
}

/// Makes the window object and links it into the tree; null with the last error set.
HWND InsertWindow(const CreateRequest& request, const std::shared_ptr<ThreadQueue>& queue)
    KRD_EXCLUDES(gStationLock) {
    Station& station = TheStation();
    krd::MutexLock lock(gStationLock);
    // Class lookup, relative resolution and insertion all happen under one lock, so the parent
    // found by ResolveRelatives is still present when the handle is pushed onto its children.
    auto windowClass = FindClassLocked(request.className);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    HWND parent = nullptr, owner = nullptr;
    if (!ResolveRelatives(request, parent, owner))
        return nullptr;
    auto window = std::make_shared<Window>();
    // The handle is built from the process id and a serial that advances by two per window.
    window->handle = MakeHandle(GetCurrentProcessId(), station.nextSerial);
    station.nextSerial += 2;
    window->windowClass = windowClass;
    // WS_VISIBLE is cleared so the window starts hidden. CreateWindowExA shows it with ShowWindow
    // only after WM_CREATE has succeeded.
    window->style = request.style & ~WS_VISIBLE;
    window->exStyle = request.exStyle;
    // A child's menu argument is its id (also for a child of the desktop); other windows get
    // it as their menu bar.
    const bool child = (request.style & WS_CHILD) != 0;
    window->id = child ? reinterpret_cast<LONG_PTR>(request.menu) : 0;
    window->menu = child ? nullptr : request.menu;
    window->parent = parent;
    window->owner = owner;
    window->rect = InitialRect(request, parent == nullptr);
    window->proc = windowClass->proc;
    window->instance = request.instance;
    // The extra window bytes are zeroed, at the size the class asks for.
    window->extraBytes.assign(static_cast<size_t>(windowClass->wndExtra), 0);
    window->queue = queue;
    const HWND handle = window->handle;
    station.windows.emplace(handle, std::move(window));
    if (parent != nullptr)
        FindLocked(parent)->children.push_back(handle); // new children go below their siblings
    else
        station.topLevel.insert(station.topLevel.begin(), handle);
    return handle;
}

/// Takes the window out of the tree and the table (the caller destroys the menu bar it had);
/// true when it was a top-level window.
bool UnlinkWindowTakingMenu(HWND hwnd, HMENU& menu) KRD_EXCLUDES(gStationLock) {
    Station& station = TheStation();
    krd::MutexLock lock(gStationLock);
    // An unknown handle returns false and leaves menu untouched.
    Window* window = FindLocked(hwnd);
    if (window == nullptr)
        return false;
    const bool topLevel = window->parent == nullptr;
    menu = window->menu;
    if (window->parent != nullptr) {
        if (Window* parent = FindLocked(window->parent))
            std::erase(parent->children, hwnd);
    } else {
        std::erase(station.topLevel, hwnd);
    }
    // A window still waiting for WM_PAINT is removed from its queue's count of windows to paint,
    // which keeps that count in step with the windows that remain.
    if (window->updatePending)
        --window->queue->windowsToPaint;
    ForgetWindowLocked(hwnd);
    station.windows.erase(hwnd);
    return topLevel;
}

/// Takes the window out of the tree and the table after its WM_NCDESTROY; its menu bar goes
/// with it.
void UnlinkWindow(HWND hwnd) KRD_EXCLUDES(gStationLock) {
    HMENU menu = nullptr;
    // The display is told and the menu destroyed only after UnlinkWindowTakingMenu has released
    // the station lock.
    if (UnlinkWindowTakingMenu(hwnd, menu))
        TheDisplay().TopLevelDestroyed(hwnd);
    if (menu != nullptr)
        DestroyMenu(menu);
}

std::vector<HWND> ChildrenOf(HWND hwnd) KRD_EXCLUDES(gStationLock) {
    krd::MutexLock lock(gStationLock);
    const Window* window = FindLocked(hwnd);
    // The children list is copied out, so the caller can send messages without holding the lock
    // while window procedures run and change the tree.
    return window != nullptr ? window->children : std::vector<HWND>{};
}

void SendDestroyDown(HWND hwnd) {
    // WM_DESTROY reaches a parent before its children.
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : ChildrenOf(hwnd))
        SendDestroyDown(child);
}

/// Takes a window and its descendants out of the station without calling a window procedure.
/// This is how a thread's windows go when the thread ends: the thread that would handle their
/// WM_DESTROY is ending, and its per-thread state (the framework's among it) is being torn down.
void UnlinkTreeSilently(HWND hwnd) {
    // Children are unlinked before their parent, depth first.
    for (HWND child : ChildrenOf(hwnd))
        UnlinkTreeSilently(child);
    UnlinkWindow(hwnd);
}

void SendNcDestroyUp(HWND hwnd) {
    for (HWND child : ChildrenOf(hwnd))
        SendNcDestroyUp(child);
    // WM_NCDESTROY reaches the children first, and each window is unlinked right after its own
    // message.
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    UnlinkWindow(hwnd);
}

void MarkDestroying(HWND hwnd) KRD_EXCLUDES(gStationLock) {
    krd::MutexLock lock(gStationLock);
    // Walks the subtree with an explicit stack instead of recursion, skipping handles that no
    // longer exist.
    std::vector<HWND> pending{hwnd};
    while (!pending.empty()) {
        Window* window = FindLocked(pending.back());
        pending.pop_back();
        if (window == nullptr)
            continue;
        window->destroying = true;
        pending.insert(pending.end(), window->children.begin(), window->children.end());
    }
}

std::vector<HWND> OwnedWindows(HWND owner) KRD_EXCLUDES(gStationLock) {
    Station& station = TheStation();
    krd::MutexLock lock(gStationLock);
    std::vector<HWND> owned;
    // Windows already being destroyed are left out, so nested DestroyWindow calls do not reach an
    // owned window twice.
    for (HWND hwnd : station.topLevel)
        if (const Window* window = FindLocked(hwnd); window->owner == owner && !window->destroying)
            owned.push_back(hwnd);
    return owned;
}

/// Calls the function for each of the listed windows that still exists, until it says stop.
bool EnumerateLive(const std::vector<HWND>& handles, WNDENUMPROC enumFunc, LPARAM lParam) {
    for (HWND hwnd : handles) {
        // IsWindow is checked for each handle because an earlier callback may have destroyed a
        // later window. The function returns false as soon as the callback asks to stop.
        if (IsWindow(hwnd) && !enumFunc(hwnd, lParam))
            return false;
    }
    return true;
}

void CollectDescendants(HWND hwnd, std::vector<HWND>& out) KRD_REQUIRES(gStationLock) {
    const Window* window = FindLocked(hwnd);
    if (window == nullptr)
        return;
    for (HWND child : window->children) {
        // The order is pre-order, each child before its own descendants: children A (with A1) and
        // B give A, A1, B.
        out.push_back(child);
        CollectDescendants(child, out);
    }
}

} // namespace

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    const CreateRequest request{exStyle, className, windowName, style, x,        y,
                                width,   height,    parent,     menu,  instance, param};
    // The window is in the table before any message is sent, so procedures called during creation
    // can find it.
    const HWND hwnd = InsertWindow(request, CurrentQueue());
    if (hwnd == nullptr)
        return nullptr;
    StartStationServer();
    RECT rect{};
    HWND realParent = nullptr;
    bool topLevel = false;
    {
        krd::MutexLock lock(gStationLock);
        const Window* window = FindLocked(hwnd);
        rect = window->rect;
        // The CREATESTRUCT parent field gets the parent for a child and the owner for a top-level
        // window.
        realParent = window->parent != nullptr ? window->parent : window->owner;
        topLevel = window->parent == nullptr;
    }
    if (topLevel)
        StartPowerEvents();
    // The fields follow CREATESTRUCTA order, which puts height and width before y and x.
    CREATESTRUCTA create{param,
                         instance,
                         menu,
                         realParent,
                         static_cast<int>(rect.bottom - rect.top),
                         static_cast<int>(rect.right - rect.left),
                         static_cast<int>(rect.top),
                         static_cast<int>(rect.left),
                         static_cast<LONG>(style),
                         windowName,
                         className,
                         exStyle};
    CBT_CREATEWNDA hookInfo{&create, HWND_TOP};
    // A nonzero answer from a CBT hook cancels creation, and the window is unlinked without any
    // message being sent.
    if (CallCbtHooks(HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd),
                     reinterpret_cast<LPARAM>(&hookInfo)) != 0) {
        UnlinkWindow(hwnd);
        return nullptr;
    }
    // If WM_NCCREATE fails, only WM_NCDESTROY is sent before the window is removed; WM_DESTROY is
    // not sent.
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
        UnlinkWindow(hwnd);
        return nullptr;
    }
    // A WM_CREATE answer of -1 goes through the full DestroyWindow path.
    if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // A procedure may have destroyed the window during WM_CREATE, which also makes creation return
    // null.
    if (!IsWindow(hwnd))
        return nullptr;
    RECT client{};
    GetClientRect(hwnd, &client);
    // WM_SIZE carries the client size, and WM_MOVE the top-left corner that InitialRect set.
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
    if ((style & WS_VISIBLE) != 0)
        ShowWindow(hwnd, (style & WS_MAXIMIZE) != 0   ? SW_SHOWMAXIMIZED
                         : (style & WS_MINIMIZE) != 0 ? SW_SHOWMINIMIZED
                                                      : SW_SHOW);
    // The window is checked again because showing it can run procedures that destroy it.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

HWND CreateWindowA(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                   int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    return CreateWindowExA(0, className, windowName, style, x, y, width, height, parent, menu,
                           instance, param);
}

BOOL DestroyWindow(HWND hWnd) {
    {
        krd::MutexLock lock(gStationLock);
        const Window* window = FindLockedOrError(hWnd);
        if (window == nullptr)
            return FALSE;
        // Only the thread that owns the window's queue may destroy it.
        if (window->queue->threadId != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // A window already in teardown reports success, so a repeated call during teardown, from a
        // window procedure for instance, does nothing more.
        if (window->destroying)
            return TRUE;
    }
    // The window is hidden before any destroy message is sent.
    if (IsWindowVisible(hWnd))
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Owned windows go first, each through its own DestroyWindow call with its own checks.
    for (HWND owned : OwnedWindows(hWnd))
        DestroyWindow(owned);
    // Marking happens before any message, so procedures that call DestroyWindow on this window or
    // its children during WM_DESTROY get TRUE without a second teardown.
    MarkDestroying(hWnd);
    SendDestroyDown(hWnd);
    SendNcDestroyUp(hWnd);
    return TRUE;
}

namespace krd::ui {

void DestroyThreadWindows(DWORD threadId) {
    std::vector<HWND> roots;
    {
        Station& station = TheStation();
        krd::MutexLock lock(gStationLock);
        // A root is a window of this thread whose parent is not in the table or belongs to another
        // thread. Windows below a root are reached through that root.
        for (const auto& [hwnd, window] : station.windows) {
            const Window* parent = window->parent ? FindLocked(window->parent) : nullptr;
            const bool parentElsewhere = parent && parent->queue->threadId != threadId;
            if (window->queue->threadId == threadId && (parent == nullptr || parentElsewhere))
                roots.push_back(hwnd);
        }
    }
    // Roots are collected under the lock but unlinked after it, since unlinking takes the lock
    // again for each window.
    for (HWND hwnd : roots)
        UnlinkTreeSilently(hwnd);
}

} // namespace krd::ui

BOOL IsWindow(HWND hWnd) {
    if (hWnd == nullptr)
        return FALSE;
    if (IsDesktop(hWnd))
        return TRUE;
    // Handles of this process are looked up in the table; other handles are asked of their process
    // through QueryPeerWindow.
    if (IsLocalHandle(hWnd)) {
        krd::MutexLock lock(gStationLock);
        return FindLocked(hWnd) != nullptr;
    }
    return QueryPeerWindow(hWnd).has_value();
}

HWND GetDesktopWindow() {
    return DesktopHandle();
}

HWND GetParent(HWND hWnd) {
    krd::MutexLock lock(gStationLock);
    const Window* window = FindLockedOrError(hWnd);
    if (window == nullptr)
        return nullptr;
    // A child of the desktop has a null parent but still reports the desktop. A popup reports its
    // owner and an overlapped window reports null.
    if ((window->style & WS_CHILD) != 0)
        return window->parent != nullptr ? window->parent : DesktopHandle();
    return (window->style & WS_POPUP) != 0 ? window->owner : nullptr;
}

HWND GetAncestor(HWND hWnd, UINT flags) {
    krd::MutexLock lock(gStationLock);
    const Window* window = FindLocked(hWnd);
    if (window == nullptr)
        return nullptr;
    // Any flags value other than GA_PARENT and GA_ROOTOWNER climbs to the top-level root.
    if (flags == GA_PARENT)
        return window->parent != nullptr ? window->parent : DesktopHandle();
    while (window->parent != nullptr)
        window = FindLocked(window->parent);
    if (flags == GA_ROOTOWNER)
        while (window->owner != nullptr)
            window = FindLocked(window->owner);
    return window->handle;
}

BOOL IsChild(HWND parent, HWND hWnd) {
    krd::MutexLock lock(gStationLock);
    // A window is never reported as its own child, whatever IsDescendantLocked answers for equal
    // handles.
    return IsDescendantLocked(parent, hWnd) && parent != hWnd;
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent) {
    krd::MutexLock lock(gStationLock);
    Window* child = FindLockedOrError(hWndChild);
    Window* parent = FindLockedOrError(hWndNewParent);
    if (child == nullptr || parent == nullptr)
        return nullptr;
    // Only children move between parents here; a window never goes below itself.
    bool inside = (child->style & WS_CHILD) == 0 || child->parent == nullptr;
    for (const Window* up = parent; up != nullptr && !inside;
         up = up->parent != nullptr ? FindLocked(up->parent) : nullptr)
        inside = up == child;
    if (inside) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const HWND former = child->parent;
    // Setting the same parent again returns it without reordering or repainting.
    if (former == hWndNewParent)
        return former;
    if (Window* old = FindLocked(former)) {
        std::erase(old->children, hWndChild);
        // Both the old and the new parent are invalidated, so the area the child left and the area
        // it enters are both repainted.
        InvalidateLocked(*old, nullptr, true, true);
    }
    child->parent = hWndNewParent;
    parent->children.insert(parent->children.begin(), hWndChild); // on top of its new siblings
    InvalidateLocked(*parent, nullptr, true, true);
    return former;
}

HWND GetWindow(HWND hWnd, UINT relation) {
    Station& station = TheStation();
    krd::MutexLock lock(gStationLock);
    const Window* window = FindLockedOrError(hWnd);
    if (window == nullptr)
        return nullptr;
    if (relation == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.front();
    if (relation == GW_OWNER)
        return window->owner;
    const std::vector<HWND>& siblings =
        window->parent != nullptr ? FindLocked(window->parent)->children : station.topLevel;
    const auto at = std::find(siblings.begin(), siblings.end(), hWnd);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        // GW_HWNDNEXT moves towards the back of the list and GW_HWNDPREV towards the front.
        return at + 1 != siblings.end() ? *(at + 1) : nullptr;
    case GW_HWNDPREV:
        return at != siblings.begin() ? *(at - 1) : nullptr;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

BOOL EnumWindows(WNDENUMPROC enumFunc, LPARAM lParam) {
    if (enumFunc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<HWND> local;
    {
        Station& station = TheStation();
        krd::MutexLock lock(gStationLock);
        // The local list is copied so callbacks run without the lock and may create or destroy
        // windows.
        local = station.topLevel;
    }
    // Windows of other processes follow the local ones. A stop during the local windows returns
    // TRUE without asking the peers.
    if (!EnumerateLive(local, enumFunc, lParam))
        return TRUE;
    for (HWND hwnd : PeerTopLevelWindows(1000)) {
        if (!enumFunc(hwnd, lParam))
            break;
    }
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC enumFunc, LPARAM lParam) {
    if (enumFunc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A null or desktop parent enumerates the top-level windows instead.
    if (parent == nullptr || IsDesktop(parent))
        return EnumWindows(enumFunc, lParam);
    std::vector<HWND> descendants;
    {
        krd::MutexLock lock(gStationLock);
        CollectDescendants(parent, descendants);
    }
    return EnumerateLive(descendants, enumFunc, lParam) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD processId) {
    DWORD thread = 0;
    // thread stays 0 for an unknown handle, which is how failure is detected below.
    if (IsLocalHandle(hWnd)) {
        krd::MutexLock lock(gStationLock);
        if (const Window* window = FindLocked(hWnd))
            thread = window->queue->threadId;
    } else if (auto info = QueryPeerWindow(hWnd)) {
        thread = info->threadId;
    }
    if (thread == 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (processId != nullptr)
        *processId = ProcessOfHandle(hWnd);
    return thread;
}

int GetDlgCtrlID(HWND hWnd) {
    krd::MutexLock lock(gStationLock);
    const Window* window = FindLockedOrError(hWnd);
    if (window == nullptr)
        return 0;
    // Windows without a parent, children of the desktop included, report 0.
    return window->parent != nullptr ? static_cast<int>(window->id) : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
    krd::MutexLock lock(gStationLock);
    const Window* window = FindLockedOrError(dialog);
    if (window == nullptr)
        return nullptr;
    // Only direct children are searched, in list order, so the first child with a matching id
    // wins.
    for (HWND child : window->children)
        if (static_cast<int>(FindLocked(child)->id) == id)
            return child;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}
