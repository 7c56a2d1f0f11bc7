// CZipMemFile.cpp: the growing memory file, and the destructor of the file interface.
#include <krd/platform/base/Exceptions.h>
#include <krd/platform/zip/CZipMemFile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

CZipAbstractFile::~CZipAbstractFile() = default;

CZipMemFile::CZipMemFile(size_t growBy) : m_growBy(growBy > 0 ? growBy : 1024) {}

CZipMemFile::~CZipMemFile() {
    std::free(m_data);
}

void CZipMemFile::Reserve(size_t size) {
    if (size <= m_capacity)
        return;
    // Whole steps of growBy, at least half again the present size, so that a file written in
    // many small pieces is not copied over and over.
    size_t wanted = std::max(size, m_capacity + m_capacity / 2);
    wanted = (wanted + m_growBy - 1) / m_growBy * m_growBy;
    void* grown = std::realloc(m_data, wanted);
    if (grown == nullptr)
        AfxThrowMemoryException();
    m_data = static_cast<BYTE*>(grown);
    m_capacity = wanted;
}

UINT CZipMemFile::Read(void* buffer, UINT count) {
    if (m_position >= m_length)
        return 0;
    const size_t available = std::min<size_t>(count, m_length - m_position);
    std::memcpy(buffer, m_data + m_position, available);
    m_position += available;
    return static_cast<UINT>(available);
}

void CZipMemFile::Write(const void* buffer, UINT count) {
    if (count == 0)
        return;
    if (m_position > std::numeric_limits<size_t>::max() - count)
        AfxThrowMemoryException();
    const size_t end = m_position + count;
    Reserve(end);
    if (m_position > m_length) // a seek beyond the end leaves a gap of zeros
        std::memset(m_data + m_length, 0, m_position - m_length);
    std::memcpy(m_data + m_position, buffer, count);
    m_position = end;
    m_length = std::max(m_length, end);
}

ULONGLONG CZipMemFile::Seek(LONGLONG offset, int from) {
    LONGLONG base = 0;
    if (from == current)
        base = static_cast<LONGLONG>(m_position);
    else if (from == end)
        base = static_cast<LONGLONG>(m_length);
    else if (from != begin)
        AfxThrowInvalidArgException();
    const LONGLONG target = base + offset;
    if (target < 0)
        AfxThrowInvalidArgException();
    m_position = static_cast<size_t>(target);
    return m_position;
}

BYTE* CZipMemFile::Detach() {
    BYTE* block = m_data;
    m_data = nullptr;
    m_capacity = 0;
    m_length = 0;
    m_position = 0;
    return block;
}
