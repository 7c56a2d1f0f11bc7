// Accelerators.cpp: keyboard accelerator tables loaded from a module's resources.
#include <krd/platform/ui/Accelerators.h>

#include <krd/platform/base/LastError.h>
#include <krd/platform/base/detail/ThreadSafety.h>
#include <krd/platform/system/Resources.h>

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
    static AcceleratorTables& Instance() {
        static AcceleratorTables* tables = new AcceleratorTables;
        return *tables;
    }

    HACCEL Add(std::vector<ACCEL> entries) {
        krd::MutexLock lock(m_mutex);
        const std::uintptr_t handle = m_next;
        m_next += 4;
        m_tables.emplace(handle, std::move(entries));
        return reinterpret_cast<HACCEL>(handle);
    }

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
    for (;;) {
        const std::uint16_t flags = reader.U16();
        ACCEL entry{};
        entry.fVirt = static_cast<BYTE>(flags & (FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT));
        entry.key = reader.U16();
        entry.cmd = reader.U16();
        reader.U16();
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
    if (entries == nullptr)
        return static_cast<int>(all.size());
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
