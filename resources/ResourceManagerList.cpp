// ResourceManagerList.cpp: the list of every resource manager of the process.
#include "ResourceManagerList.h"

#include <algorithm>
#include <mutex>

namespace krd {
namespace {

struct ListData {
    std::mutex mutex;
    std::vector<CResourceManager*> managers;
};

ListData& Data() {
    // Created by the first manager's constructor and kept to the end of the process, since
    // managers of other modules may be destroyed after this library's global objects.
    static ListData* data = new ListData;
    return *data;
}

} // namespace

void ResourceManagerList::Add(CResourceManager* manager) {
    std::lock_guard lock(Data().mutex);
    Data().managers.push_back(manager);
}

void ResourceManagerList::Remove(CResourceManager* manager) {
    std::lock_guard lock(Data().mutex);
    auto& managers = Data().managers;
    const auto found = std::find(managers.begin(), managers.end(), manager);
    if (found != managers.end())
        managers.erase(found);
}

std::vector<CResourceManager*> ResourceManagerList::Snapshot() {
    std::lock_guard lock(Data().mutex);
    return Data().managers;
}

ResourceManagerList& ResourceManagers() {
    static ResourceManagerList list;
    return list;
}

} // namespace krd
