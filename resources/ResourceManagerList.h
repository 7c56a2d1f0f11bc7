// ResourceManagerList.h: the list of every resource manager of the process.
#pragma once

#include <vector>

class CResourceManager;

namespace krd {

/// Managers in the order of their construction. Its own lock keeps the list whole when
/// modules with managers are loaded on several threads.
class ResourceManagerList {
public:
    void Add(CResourceManager* manager);
    /// Removes the first occurrence.
    void Remove(CResourceManager* manager);
    std::vector<CResourceManager*> Snapshot();
};

ResourceManagerList& ResourceManagers();

} // namespace krd
