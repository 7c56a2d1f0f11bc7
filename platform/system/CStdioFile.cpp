// CStdioFile.cpp: the framework's text-stream file: lines, and CR LF line ends in text mode.
#include <krd/platform/system/CStdioFile.h>

#include <krd/platform/base/LastError.h>

#include <algorithm>
#include <cstring>

// Adds a text layer over CFile: in text mode (no typeBinary) reads turn CR LF into LF and writes
// turn LF into CR LF. Reads go through a 4096-byte read-ahead in m_readAhead, with m_readPosition
// as the next unread byte, so the OS file pointer runs ahead of the caller's position.
// DropReadAhead moves it back before any write, seek, position or length call, and each open,
// Close and Abort empties the read-ahead.
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

constexpr size_t kReadAheadSize = 4096;

std::string WithCrLf(const char* data, size_t count) {
    std::string text;
    // The reserve guesses one extra CR per 16 bytes; the string still grows past it if needed.
    text.reserve(count + count / 16 + 1);
    const char* end = data + count;
    for (const char* start = data; start < end;) {
        const char* lf =
            static_cast<const char*>(std::memchr(start, '\n', static_cast<size_t>(end - start)));
        if (lf == nullptr) {
            text.append(start, end);
            break;
        }
        text.append(start, lf).append("\r\n", 2);
        start = lf + 1;
    }
    return text;
}

} // namespace

CStdioFile::CStdioFile() = default;

CStdioFile::CStdioFile(LPCTSTR fileName, UINT openFlags) {
    CFileException error;
    if (!CStdioFile::Open(fileName, openFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CStdioFile::~CStdioFile() = default;

BOOL CStdioFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
    m_readAhead.clear();
    m_readPosition = 0;
    m_textMode = (openFlags & typeBinary) == 0;
    // The stream modes "a" and "a+": writes always go to the end of the file.
    const bool create = (openFlags & modeCreate) != 0;
    // With modeCreate, modeNoTruncate means appending; without modeCreate, a set modeWrite bit
    // does. A read-only mode is opened as usual even then.
    const bool append = create ? (openFlags & modeNoTruncate) != 0 : (openFlags & modeWrite) != 0;
    // The text and binary bits are cleared so CFile sees only its access, share and create bits.
    const UINT flags = openFlags & ~UINT(typeText | typeBinary);
    if (!append || (flags & 3u) == modeRead)
        return CFile::Open(fileName, flags, error);
    // The system puts every write of an appending handle at the end itself, in the same step.
    const DWORD access = FILE_APPEND_DATA | ((flags & 3u) == modeReadWrite ? GENERIC_READ : 0u);
    return OpenWithAccess(fileName, flags, access, error);
}

void CStdioFile::DropReadAhead() const {
    // The file pointer sits past the unread bytes: after a 4096-byte refill with 10 bytes consumed
    // it moves back by 4086, to where the caller's reads stopped.
    const size_t unread = m_readAhead.size() - m_readPosition;
    m_readAhead.clear();
    m_readPosition = 0;
    if (unread > 0) {
        LARGE_INTEGER back{};
        back.QuadPart = -static_cast<LONGLONG>(unread);
        SetFilePointerEx(m_hFile, back, nullptr, FILE_CURRENT);
    }
}

int CStdioFile::PeekRawByte() {
    // Refills only when the read-ahead is used up; -1 means end of file, and a failed read empties
    // the buffer before throwing.
    if (m_readPosition >= m_readAhead.size()) {
        m_readAhead.resize(kReadAheadSize);
        m_readPosition = 0;
        DWORD read = 0;
        const BOOL ok = ReadFile(m_hFile, m_readAhead.data(), kReadAheadSize, &read, nullptr);
        m_readAhead.resize(ok ? read : 0);
        if (!ok)
            ThrowLastError();
        if (read == 0)
            return -1;
    }
    return static_cast<unsigned char>(m_readAhead[m_readPosition]);
}

int CStdioFile::NextRawByte() {
    const int byte = PeekRawByte();
    if (byte >= 0)
        ++m_readPosition;
    return byte;
}

UINT CStdioFile::Read(void* buffer, UINT count) {
    if (count == 0)
        return 0;
    if (buffer == nullptr)
        AfxThrowInvalidArgException();
    auto* out = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        int byte = NextRawByte();
        if (byte < 0)
            break;
        // Only a CR followed by LF collapses to LF; a lone CR passes through. The peek may refill
        // the read-ahead, so a pair split across two refills still collapses.
        if (m_textMode && byte == '\r' && PeekRawByte() == '\n')
            byte = NextRawByte();
        out[done++] = static_cast<char>(byte);
    }
    return done;
}

void CStdioFile::Write(const void* buffer, UINT count) {
    if (count == 0)
        return;
    if (buffer == nullptr)
        AfxThrowInvalidArgException();
    // The write must land at the caller's position, so unread read-ahead is given back to the file
    // first.
    DropReadAhead();
    if (!m_textMode) {
        CFile::Write(buffer, count);
        return;
    }
    // The expanded text goes out in one call, so the count CFile::Write checks for a short write
    // is the expanded one.
    const std::string text = WithCrLf(static_cast<const char*>(buffer), count);
    CFile::Write(text.data(), static_cast<UINT>(text.size()));
}

void CStdioFile::WriteString(LPCTSTR text) {
    if (text == nullptr)
        AfxThrowInvalidArgException();
    Write(text, static_cast<UINT>(std::strlen(text)));
}

BOOL CStdioFile::ReadString(CString& text) {
    text.Empty();
    std::string line;
    bool any = false;
    for (;;) {
        int byte = NextRawByte();
        if (byte < 0)
            break;
        any = true;
        if (m_textMode && byte == '\r' && PeekRawByte() == '\n')
            byte = NextRawByte();
        // The LF ends the line and is not kept: "ab\r\n" gives "ab" in text mode.
        if (byte == '\n')
            break;
        line.push_back(static_cast<char>(byte));
    }
    text = CString(std::move(line));
    // TRUE whenever any byte was read, even for an empty line; FALSE only at end of file with
    // nothing read.
    return any ? TRUE : FALSE;
}

LPTSTR CStdioFile::ReadString(LPTSTR buffer, UINT maxCount) {
    if (buffer == nullptr)
        AfxThrowInvalidArgException();
    if (maxCount == 0)
        return nullptr;
    UINT done = 0;
    // At most maxCount - 1 bytes are stored so the NUL fits; unlike the CString overload, the LF
    // is kept.
    while (done + 1 < maxCount) {
        int byte = NextRawByte();
        if (byte < 0)
            break;
        if (m_textMode && byte == '\r' && PeekRawByte() == '\n')
            byte = NextRawByte();
        buffer[done++] = static_cast<char>(byte);
        if (byte == '\n')
            break;
    }
    buffer[done] = '\0';
    // nullptr at end of file with nothing read, and also whenever maxCount is 1, as the loop then
    // stores nothing.
    return done == 0 ? nullptr : buffer;
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from) {
    DropReadAhead();
    return CFile::Seek(offset, from);
}

// Seeking back first makes the reported position count only the bytes the caller has read.
ULONGLONG CStdioFile::GetPosition() const {
    DropReadAhead();
    return CFile::GetPosition();
}

ULONGLONG CStdioFile::GetLength() const {
    DropReadAhead();
    return CFile::GetLength();
}

void CStdioFile::SetLength(ULONGLONG newLength) {
    DropReadAhead();
    CFile::SetLength(newLength);
}

void CStdioFile::Flush() {
    // Nothing is held back on writing; only the read-ahead goes back to the file position.
    if (m_hFile != hFileNull)
        DropReadAhead();
}

// The read-ahead is dropped without seeking back, since the handle is closed next.
void CStdioFile::Close() {
    m_readAhead.clear();
    m_readPosition = 0;
    CFile::Close();
}

void CStdioFile::Abort() {
    m_readAhead.clear();
    m_readPosition = 0;
    CFile::Abort();
}
