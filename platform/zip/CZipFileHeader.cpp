// CZipFileHeader.cpp: the names of archive entries as the library shows them.
#include <krd/platform/zip/CZipFileHeader.h>

CString CZipFileHeader::GetFileName(bool /*clearBuffer*/) const {
    CString name = m_strName;
    name.Replace('/', '\\');
    return name;
}

bool CZipFileHeader::IsDirectory() const {
    const int length = m_strName.GetLength();
    return length > 0 && (m_strName[length - 1] == '/' || m_strName[length - 1] == '\\');
}
