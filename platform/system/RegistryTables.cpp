// RegistryTables.cpp: tables kept in the registry as one subkey per entry, read whole.
#include "platform/system/RegistryTables.h"

#include "platform/system/RegistryHandles.h"
#include "platform/system/RegistryStore.h"

#include <cstring>

namespace krd::registry {

LSTATUS ReadSubkeyDwords(HKEY key, const char* valueName,
                         std::vector<std::pair<std::string, DWORD>>& entries) {
    entries.clear();
    const std::optional<OpenKey> open = LookUpHandle(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if ((open->access & KEY_QUERY_VALUE) != KEY_QUERY_VALUE)
        return ERROR_ACCESS_DENIED;
    const auto result =
        RegistryStore::Instance().SubkeyValues(open->key, valueName != nullptr ? valueName : "");
    if (result.status == StoreStatus::KeyDeleted)
        return ERROR_KEY_DELETED;
    if (result.status == StoreStatus::Unavailable)
        return ERROR_CANTOPEN;
    if (!result.Ok())
        return ERROR_CANTREAD;
    for (const SubkeyValue& value : result.value) {
        DWORD number = 0;
        if (value.type != REG_DWORD || value.data.size() != sizeof number)
            continue;
        std::memcpy(&number, value.data.data(), sizeof number);
        entries.emplace_back(value.subkey, number);
    }
    return ERROR_SUCCESS;
}

} // namespace krd::registry
