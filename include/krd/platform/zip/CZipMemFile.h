// CZipMemFile.h: a file in one block of memory that grows as it is written.
#pragma once

#include <krd/platform/zip/CZipAbstractFile.h>

#include <cstddef>

/// Bytes in one block allocated with the C allocator (malloc), grown in steps of a multiple of
/// growBy bytes. Detach hands the block over to the caller, who frees it with free().
class KRD_API CZipMemFile : public CZipAbstractFile {
public:
    explicit CZipMemFile(size_t growBy = 1024);
    ~CZipMemFile() override;
    CZipMemFile(const CZipMemFile&) = delete;
    CZipMemFile& operator=(const CZipMemFile&) = delete;

    UINT Read(void* buffer, UINT count) override;
    /// Grows the block as needed; throws CMemoryException when it cannot.
    void Write(const void* buffer, UINT count) override;
    /// Throws CInvalidArgException for a position before the start.
    ULONGLONG Seek(LONGLONG offset, int from) override;
    ULONGLONG GetLength() const override { return m_length; }
    ULONGLONG GetPosition() const override { return m_position; }

    /// The block (null when nothing was written), given up by the file, which is empty after.
    BYTE* Detach();

private:
    void Reserve(size_t size);

    BYTE* m_data = nullptr;
    size_t m_capacity = 0;
    size_t m_length = 0;
    size_t m_position = 0;
    size_t m_growBy;
};
