// CZipFileHeaderMantel.cpp: an entry's header in the wrapper, and the wrapper's memory block.
#include <krd/archive/CZipArchiveMantel.h>

#include <cstdlib>

IMPLEMENT_DYNAMIC(CZipFileHeaderMantel, CObject)
IMPLEMENT_DYNAMIC(CZipArchiveBufferMantel, CObject)

CZipFileHeaderMantel::CZipFileHeaderMantel() = default;

CString CZipFileHeaderMantel::GetFileName() {
    return m_ZipFileHeader.GetFileName(true);
}

time_t CZipFileHeaderMantel::GetModificationTime() {
    return m_ZipFileHeader.GetModificationTime();
}

// A null pointer and a zero size let Free and the destructor run on a buffer that never received
// data.
CZipArchiveBufferMantel::CZipArchiveBufferMantel() : m_pData(nullptr), m_nSize(0) {}

CZipArchiveBufferMantel::~CZipArchiveBufferMantel() {
    Free();
}

void CZipArchiveBufferMantel::Free() {
    std::free(m_pData);
    // Nulling the pointer keeps the destructor's later Free from releasing the same block twice.
    m_pData = nullptr;
}
