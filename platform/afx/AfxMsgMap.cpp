// AfxMsgMap.cpp: finding the entry of a message map chain for a message or a command.
#include <krd/platform/afx/AfxMsgMap.h>

#include <cstdint>
#include <unordered_map>

namespace krd::afx {
namespace {

bool TakesMessage(const AFX_MSGMAP_ENTRY& entry, UINT message,
                  EntryKind kind = EntryKind::Message) {
    if (entry.nKind != kind)
        return false;
    if (entry.pRegistered != nullptr)
        return message >= 0xC000 && *entry.pRegistered == message;
    return entry.nMessage == message;
}

const AFX_MSGMAP_ENTRY* SearchMessage(const AFX_MSGMAP* map, UINT message,
                                      EntryKind kind = EntryKind::Message) {
    for (; map != nullptr; map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nKind != EntryKind::End;
             ++entry) {
            if (TakesMessage(*entry, message, kind))
                return entry;
        }
    }
    return nullptr;
}

/// The maps are constant tables, so what a chain gives for a message never changes: each thread
/// remembers its answers (a miss too), without a lock.
struct CacheKey {
    const AFX_MSGMAP* map;
    UINT message;
    bool operator==(const CacheKey&) const = default;
};
struct CacheKeyHash {
    std::size_t operator()(const CacheKey& key) const {
        return std::hash<std::uintptr_t>()(reinterpret_cast<std::uintptr_t>(key.map)) ^
               (static_cast<std::size_t>(key.message) * 0x9E3779B97F4A7C15ull);
    }
};
thread_local std::unordered_map<CacheKey, const AFX_MSGMAP_ENTRY*, CacheKeyHash> tMessageCache;

bool TakesCommand(const AFX_MSGMAP_ENTRY& entry, UINT message, UINT code, UINT id) {
    if (entry.nMessage != message || entry.nCode != code || entry.nID == 0)
        return false;
    switch (entry.nKind) {
    case EntryKind::Command:
    case EntryKind::CommandEx:
    case EntryKind::UpdateUI:
    case EntryKind::Notify:
    case EntryKind::NotifyEx:
        return id >= entry.nID && id <= entry.nLastID;
    default:
        return false;
    }
}

} // namespace

const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT message) {
    const CacheKey key{map, message};
    if (const auto found = tMessageCache.find(key); found != tMessageCache.end())
        return found->second;
    const AFX_MSGMAP_ENTRY* entry = SearchMessage(map, message);
    // A registered message's variable may get its id after a first miss (a program registers
    // its own messages when it likes), so only its hits are remembered.
    if (entry != nullptr || message < 0xC000)
        tMessageCache.emplace(key, entry);
    return entry;
}

const AFX_MSGMAP_ENTRY* FindThreadMessageEntry(const AFX_MSGMAP* map, UINT message) {
    return SearchMessage(map, message, EntryKind::ThreadMessage);
}

const AFX_MSGMAP_ENTRY* FindCommandEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
    for (; map != nullptr; map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nKind != EntryKind::End;
             ++entry) {
            if (TakesCommand(*entry, message, code, id))
                return entry;
        }
    }
    return nullptr;
}

} // namespace krd::afx
