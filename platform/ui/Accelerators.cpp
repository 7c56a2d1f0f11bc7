// Accelerators.cpp: keyboard accelerator tables loaded from a module's resources.
#include <krd/platform/ui/Accelerators.h>

#include <krd/platform/base/LastError.h>
#include <krd/platform/base/detail/ThreadSafety.h>
#include <krd/platform/system/Resources.h>
#include <krd/platform/ui/KeyState.h>
#include <krd/platform/ui/MessageQueue.h>

#include "ResourceBlobFormat.h"
#include <krd/platform/system/detail/ResourceReader.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

/// The tables of the process; handles are numbers never given out twice.
class AcceleratorTables {
public:
    // Allocated once and never deleted, so the tables stay valid during static destruction; the
    // local static is initialised once even under concurrent first calls.
    static AcceleratorTables& Instance() {
        static AcceleratorTables* tables = new AcceleratorTables;
        return *tables;
    }

    HACCEL Add(std::vector<ACCEL> entries) {
        krd::MutexLock lock(m_mutex);
        // Handles start at 0x20010 and step by 4 (first 0x20010, then 0x20014); m_next only grows,
        // so a destroyed table's number is never handed out again.
        const std::uintptr_t handle = m_next;
        m_next += 4;
        m_tables.emplace(handle, std::move(entries));
        return reinterpret_cast<HACCEL>(handle);
    }

    // The entries are copied under the lock, so callers work on their own vector after it is
    // released and a concurrent Remove cannot change them mid-use.
    bool Copy(HACCEL table, std::vector<ACCEL>& out) {
        krd::MutexLock lock(m_mutex);
        const auto found = m_tables.find(reinterpret_cast<std::uintptr_t>(table));
        if (found == m_tables.end())
            return false;
        out = found->second;
        return true;
    }

    bool Remove(HACCEL table) {
        krd::MutexLock lock(m_mutex);
        return m_tables.erase(reinterpret_cast<std::uintptr_t>(table)) != 0;
    }

private:
    krd::Mutex m_mutex;
    std::unordered_map<std::uintptr_t, std::vector<ACCEL>> m_tables KRD_GUARDED_BY(m_mutex);
    std::uintptr_t m_next KRD_GUARDED_BY(m_mutex) = 0x20010;
};

} // namespace

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR tableName) {
    const HRSRC resource = FindResourceA(instance, tableName, RT_ACCELERATOR);
    if (resource == nullptr)
        return nullptr;
    krd::ResourceReader reader(LockResource(LoadResource(instance, resource)),
                               SizeofResource(instance, resource));
    std::vector<ACCEL> entries;
    // Each resource entry is four 16-bit words: flags, key, command and one skipped word; reading
    // stops after the entry whose flags carry kAcceleratorLast, else the reader runs out and
    // fails.
    for (;;) {
        const std::uint16_t flags = reader.U16();
        ACCEL entry{};
        // Only the five ACCEL flag bits go into fVirt; the end-of-table bit is dropped there but
        // still tested through flags below.
        entry.fVirt = static_cast<BYTE>(flags & (FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT));
        entry.key = reader.U16();
        entry.cmd = reader.U16();
        reader.U16();
        // A truncated entry discards everything read so far and no handle is created.
        if (reader.Failed()) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
        entries.push_back(entry);
        if ((flags & krd::rsrc::kAcceleratorLast) != 0)
            break;
    }
    return AcceleratorTables::Instance().Add(std::move(entries));
}

int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count) {
    std::vector<ACCEL> all;
    if (!AcceleratorTables::Instance().Copy(table, all)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // A null buffer asks only for the number of entries; nothing is copied.
    if (entries == nullptr)
        return static_cast<int>(all.size());
    // A negative count acts as 0; otherwise the smaller size wins, e.g. 5 entries and count 3 copy
    // and return 3.
    const size_t copied = std::min(all.size(), static_cast<size_t>(std::max(count, 0)));
    std::copy_n(all.begin(), copied, entries);
    return static_cast<int>(copied);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    if (!AcceleratorTables::Instance().Remove(table)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

namespace {

bool ModifiersMatch(const ACCEL& entry, const MSG& msg) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    // Alt is held for a system key (bit 29 of lParam) even where no key message showed it.
    const bool alt = GetKeyState(VK_MENU) < 0 || (msg.lParam & (1L << 29)) != 0 ||
                     msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSCHAR;
    return shift == ((entry.fVirt & FSHIFT) != 0) && control == ((entry.fVirt & FCONTROL) != 0) &&
           alt == ((entry.fVirt & FALT) != 0);
}

bool Matches(const ACCEL& entry, const MSG& msg) {
    // Virtual-key entries match only key-down messages, on the low byte of wParam, and need shift,
    // control and alt to equal the entry's flags exactly, so Ctrl+S does not fire for
    // Ctrl+Shift+S.
    if ((entry.fVirt & FVIRTKEY) != 0) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
            return false;
        return (msg.wParam & 0xFF) == entry.key && ModifiersMatch(entry, msg);
    }
    // Character entries compare the whole wParam and take Alt from the message type alone; shift
    // and control are not checked.
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR)
        return false;
    const bool alt = msg.message == WM_SYSCHAR;
    return msg.wParam == entry.key && alt == ((entry.fVirt & FALT) != 0);
}

} // namespace

int TranslateAcceleratorA(HWND window, HACCEL table, LPMSG msg) {
    // A null window or message returns 0 without setting an error, unlike an unknown table.
    if (msg == nullptr || window == nullptr)
        return 0;
    std::vector<ACCEL> entries;
    if (!AcceleratorTables::Instance().Copy(table, entries)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    for (const ACCEL& entry : entries) {
        if (Matches(entry, *msg)) {
            // The high word 1 marks the command as coming from an accelerator; the first matching
            // entry in resource order wins.
            SendMessageA(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
            return 1;
        }
    }
    return 0;
}
