// RegistryTables.cpp: tables kept in the registry as one subkey per entry, read whole.
#include <krd/platform/system/detail/RegistryTables.h>

#include "RegistryHandles.h"
#include "RegistryStore.h"

#include <cstring>

namespace krd::registry {

// Reads the named value of every direct subkey in a single SubkeyValues call. Only REG_DWORD
// values of exactly four bytes become entries; any subkey with another type or size is skipped
// without an error.
LSTATUS ReadSubkeyDwords(HKEY key, const char* valueName,
                         std::vector<std::pair<std::string, DWORD>>& entries) {
    // The entries are cleared first, so an error return leaves an empty table.
    entries.clear();
    KeyId id = 0;
    if (const LSTATUS opened = LookUpHandleWithRight(key, KEY_QUERY_VALUE, id);
        opened != ERROR_SUCCESS)
        return opened;
    const auto result =
        RegistryStore::Instance().SubkeyValues(id, valueName != nullptr ? valueName : "");
    if (!result.Ok())
        return ErrorOf(result.status, ERROR_CANTREAD);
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
