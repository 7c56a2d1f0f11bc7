// CFile.cpp: the framework's binary file class over a file handle, and the file status record.
#include <krd/platform/system/CFile.h>

#include <krd/platform/system/detail/DriveMap.h>

#include <krd/platform/base/LastError.h>
#include <krd/platform/system/FileSystem.h>

#include <algorithm>
#include <cstring>

// Wraps a Win32 file handle for the framework's CFile and fills CFileStatus records. Open and
// OpenWithAccess turn the mode bits into CreateFileA arguments through DesiredAccess, ShareMode
// and Disposition, and keep the full path in m_strFileName for error reports and GetStatus. Read,
// Write, Seek and the length calls then work on m_hFile and throw a CFileException built from the
// last OS error. m_bCloseOnDelete marks a handle this object opened itself, and only such a handle
// is closed by the destructor.
IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

// The low two bits choose the access; modeRead and any other value there get read-only access.
DWORD DesiredAccess(UINT openFlags) {
    switch (openFlags & 3u) {
    case CFile::modeWrite:
        return GENERIC_WRITE;
    case CFile::modeReadWrite:
        return GENERIC_READ | GENERIC_WRITE;
    default:
        return GENERIC_READ;
    }
}

DWORD ShareMode(UINT openFlags) {
    switch (openFlags & 0x70u) {
    case CFile::shareDenyWrite:
        return FILE_SHARE_READ;
    case CFile::shareDenyRead:
        return FILE_SHARE_WRITE;
    case CFile::shareDenyNone:
        return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default: // shareCompat and shareExclusive
        return 0;
    }
}

// Without modeCreate the file must already exist; with it, modeNoTruncate keeps an existing file's
// contents (OPEN_ALWAYS) instead of emptying it (CREATE_ALWAYS).
DWORD Disposition(UINT openFlags) {
    if ((openFlags & CFile::modeCreate) == 0)
        return OPEN_EXISTING;
    return (openFlags & CFile::modeNoTruncate) != 0 ? OPEN_ALWAYS : CREATE_ALWAYS;
}

std::time_t TimeFromFileTime(const FILETIME& time) {
    // FILETIME counts 100-nanosecond ticks in two 32-bit halves; dividing by ten million gives
    // seconds, and the subtraction moves them from FILETIME's epoch to time_t's.
    const ULONGLONG ticks = (ULONGLONG{time.dwHighDateTime} << 32) | time.dwLowDateTime;
    return static_cast<std::time_t>(ticks / 10000000ULL) - 11644473600LL;
}

void FillStatus(const WIN32_FILE_ATTRIBUTE_DATA& data, CFileStatus& status) {
    status.m_ctime = CTime(TimeFromFileTime(data.ftCreationTime));
    status.m_mtime = CTime(TimeFromFileTime(data.ftLastWriteTime));
    status.m_atime = CTime(TimeFromFileTime(data.ftLastAccessTime));
    status.m_size = (ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    // FILE_ATTRIBUTE_NORMAL is dropped, and the cast keeps only the low eight attribute bits.
    status.m_attribute = static_cast<BYTE>(data.dwFileAttributes & ~FILE_ATTRIBUTE_NORMAL);
}

bool CopyFullName(const CString& fullPath, CFileStatus& status) {
    status.m_szFullName[0] = '\0';
    // A path of _MAX_PATH characters or more would leave no room for the NUL, so the name stays
    // empty and the caller gets false.
    if (fullPath.GetLength() >= _MAX_PATH)
        return false;
    std::memcpy(status.m_szFullName, fullPath.GetString(), size_t(fullPath.GetLength()) + 1);
    return true;
}

[[noreturn]] void ThrowOsError(DWORD error, LPCTSTR fileName) {
    AfxThrowFileException(CFileException::OsErrorToException(static_cast<LONG>(error)),
                          static_cast<LONG>(error), fileName);
}

} // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

CFile::CFile(HANDLE file) : m_hFile(file), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR fileName, UINT openFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {
    CFileException error;
    // Open fills error whenever it fails, so the exception carries its cause, OS error and name.
    if (!CFile::Open(fileName, openFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

// A handle passed to the constructor is never closed here; Abort is used because it never throws,
// which a destructor needs.
CFile::~CFile() {
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
    return OpenWithAccess(fileName, openFlags, DesiredAccess(openFlags), error);
}

BOOL CFile::OpenWithAccess(LPCTSTR fileName, UINT openFlags, DWORD desiredAccess,
                           CFileException* error) {
    if (error != nullptr) {
        error->m_cause = CFileException::none;
        error->m_lOsError = 0;
        error->m_strFileName = fileName;
    }
    // State is reset first so that a failed open leaves the object closed, even if it held a
    // handle before.
    m_bCloseOnDelete = FALSE;
    m_hFile = hFileNull;
    m_strFileName.Empty();
    // The full path is only stored and checked; CreateFileA below gets the name as the caller gave
    // it.
    const CString fullPath = fileName != nullptr ? krd::FullWindowsPath(fileName) : CString();
    // A null name, or one that yields no full path, fails with badPath before any file is touched.
    if (fullPath.IsEmpty()) {
        if (error != nullptr) {
            error->m_cause = CFileException::badPath;
            error->m_lOsError = ERROR_INVALID_NAME;
        }
        return FALSE;
    }
    m_strFileName = fullPath;
    const HANDLE file = CreateFileA(fileName, desiredAccess, ShareMode(openFlags), nullptr,
                                    Disposition(openFlags), FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD osError = GetLastError();
        if (error != nullptr) {
            error->m_lOsError = static_cast<LONG>(osError);
            error->m_cause = CFileException::OsErrorToException(static_cast<LONG>(osError));
        }
        // Clearing the name on failure keeps m_strFileName empty whenever an open leaves m_hFile
        // at hFileNull.
        m_strFileName.Empty();
        return FALSE;
    }
    m_hFile = file;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

void CFile::ThrowLastError() const {
    ThrowOsError(GetLastError(), m_strFileName);
}

UINT CFile::Read(void* buffer, UINT count) {
    // A zero count returns before the buffer check, so a null buffer with count 0 is allowed; at
    // end of file the result is 0.
    if (count == 0)
        return 0;
    if (buffer == nullptr)
        AfxThrowInvalidArgException();
    DWORD read = 0;
    if (!ReadFile(m_hFile, buffer, count, &read, nullptr))
        ThrowLastError();
    return read;
}

void CFile::Write(const void* buffer, UINT count) {
    if (count == 0)
        return;
    if (buffer == nullptr)
        AfxThrowInvalidArgException();
    DWORD written = 0;
    if (!WriteFile(m_hFile, buffer, count, &written, nullptr))
        ThrowLastError();
    // A short write without an OS error is reported as diskFull with an OS error of -1.
    if (written != count)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    LARGE_INTEGER position{};
    // from goes unchanged to SetFilePointerEx as its move method; the result is the new position
    // counted from the start.
    if (!SetFilePointerEx(m_hFile, distance, &position, from))
        ThrowLastError();
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const {
    LARGE_INTEGER distance{};
    LARGE_INTEGER position{};
    // Moving by zero from FILE_CURRENT reads the position without changing it.
    if (!SetFilePointerEx(m_hFile, distance, &position, FILE_CURRENT))
        ThrowLastError();
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(m_hFile, &size))
        ThrowLastError();
    return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG newLength) {
    // The qualified call skips any derived Seek; the file pointer is left at newLength afterwards.
    CFile::Seek(static_cast<LONGLONG>(newLength), begin);
    if (!SetEndOfFile(m_hFile))
        ThrowLastError();
}

void CFile::Flush() {
    if (m_hFile == hFileNull)
        return;
    if (!FlushFileBuffers(m_hFile))
        ThrowLastError();
}

void CFile::Close() {
    bool failed = false;
    DWORD osError = ERROR_SUCCESS;
    // The error is read right after CloseHandle, before the resets below could change it.
    if (m_hFile != hFileNull) {
        failed = !CloseHandle(m_hFile);
        osError = GetLastError();
    }
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    // The name is copied because the member is cleared before the throw; the object counts as
    // closed even when closing failed.
    const CString name = m_strFileName;
    m_strFileName.Empty();
    if (failed)
        ThrowOsError(osError, name);
}

// Close errors are ignored here, so this never throws.
void CFile::Abort() {
    if (m_hFile != hFileNull)
        CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CString CFile::GetFileName() const {
    // The last backslash, slash or colon ends the directory part: "C:\dir\a.txt" and "C:a.txt"
    // both give "a.txt", and a name with none of them is returned whole.
    const int separator =
        m_strFileName.FindOneOf("\\/:") < 0
            ? -1
            : std::max({m_strFileName.ReverseFind('\\'), m_strFileName.ReverseFind('/'),
                        m_strFileName.ReverseFind(':')});
    return m_strFileName.Mid(separator + 1);
}

CString CFile::GetFileTitle() const {
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // Only the last dot counts: "a.tar.gz" gives "a.tar", and a name without a dot is returned
    // whole.
    return dot < 0 ? name : name.Left(dot);
}

// Always returns TRUE; when the attributes can't be read, only m_size is taken from the handle and
// the times stay at their defaults.
BOOL CFile::GetStatus(CFileStatus& status) const {
    status = CFileStatus{};
    if (!CopyFullName(m_strFileName, status))
        status.m_szFullName[0] = '\0';
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!m_strFileName.IsEmpty() &&
        GetFileAttributesExA(m_strFileName, GetFileExInfoStandard, &data)) {
        FillStatus(data, status);
    } else {
        LARGE_INTEGER size{};
        if (GetFileSizeEx(m_hFile, &size))
            status.m_size = static_cast<ULONGLONG>(size.QuadPart);
    }
    return TRUE;
}

BOOL CFile::GetStatus(LPCTSTR fileName, CFileStatus& status) {
    status = CFileStatus{};
    // FALSE for a null name, a full path that is too long or empty, or a file whose attributes
    // can't be read.
    if (fileName == nullptr || !CopyFullName(krd::FullWindowsPath(fileName), status) ||
        status.m_szFullName[0] == '\0')
        return FALSE;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(fileName, GetFileExInfoStandard, &data))
        return FALSE;
    FillStatus(data, status);
    return TRUE;
}

// Failure throws with the OS error and the given name; Rename below reports oldName.
void CFile::Remove(LPCTSTR fileName) {
    if (!DeleteFileA(fileName))
        ThrowOsError(GetLastError(), fileName);
}

void CFile::Rename(LPCTSTR oldName, LPCTSTR newName) {
    if (!MoveFileA(oldName, newName))
        ThrowOsError(GetLastError(), oldName);
}
