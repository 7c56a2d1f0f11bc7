// RegistryStartReads.h: the registry reads a program makes while it starts, answered from the
// snapshot the previous start left, and remembered for the snapshot of the next.
#pragma once

#include "RegistrySnapshot.h"
#include "RegistrySnapshotFile.h"

#include <optional>
#include <vector>

namespace krd::registry {

/// Every program of the family reads the same few keys and values while the library loads (the
/// atom table of the registered messages, the start-trace settings). Answering them from a small
/// file spares the start opening the store at all. The phase runs from the first use of the
/// store to the end of the library's process attach; afterwards every read goes to the store.
class RegistryStartReads {
public:
    explicit RegistryStartReads(RegistrySnapshotFile& file) : m_file(file) {}

    bool Active() const { return m_active; }
    /// The snapshot, read from its file at the first call; null when there is none or when this
    /// process has changed the store since.
    const RegistrySnapshot* Snapshot();
    /// Notes a read: whether the snapshot answered it, and whether the answer found a key or
    /// value (only such answers can be kept).
    void Note(StartRead read, bool answered, bool found);
    /// A change by this process: the snapshot it read may no longer be right.
    void DropSnapshot();
    /// Ends the phase. The reads to put into a new snapshot; empty when the snapshot answered
    /// every read it could hold.
    std::vector<StartRead> End();

private:
    RegistrySnapshotFile& m_file;
    bool m_active = true;
    bool m_snapshotRead = false;
    bool m_missed = false;
    std::optional<RegistrySnapshot> m_snapshot;
    std::vector<StartRead> m_reads;
};

} // namespace krd::registry
