// RegistryStartReads.cpp: the registry reads a program makes while it starts.
#include "RegistryStartReads.h"

#include <algorithm>

namespace krd::registry {

// The file is read at most once. m_snapshotRead stays true when nothing was found, so a missing or
// rejected file is not looked for again.
const RegistrySnapshot* RegistryStartReads::Snapshot() {
    if (!m_snapshotRead) {
        m_snapshotRead = true;
        m_snapshot = m_file.Read();
    }
    return m_snapshot ? &*m_snapshot : nullptr;
}

void RegistryStartReads::Note(StartRead read, bool answered, bool found) {
    m_missed = m_missed || (!answered && found);
    if (std::find(m_reads.begin(), m_reads.end(), read) == m_reads.end())
        m_reads.push_back(std::move(read));
}

void RegistryStartReads::DropSnapshot() {
    m_snapshotRead = true;
    m_snapshot.reset();
}

// The reads are handed back only when a read found something the snapshot did not answer; the
// list's memory is released either way.
std::vector<StartRead> RegistryStartReads::End() {
    m_active = false;
    m_snapshot.reset();
    std::vector<StartRead> reads;
    if (m_missed)
        reads.swap(m_reads);
    m_reads.clear();
    m_reads.shrink_to_fit();
    return reads;
}

} // namespace krd::registry
