// CStdioFile.h: the framework's text-stream file: lines, and CR LF line ends in text mode.
#pragma once

#include <krd/platform/system/CFile.h>

#include <string>

/// A CFile that reads and writes lines. Unless opened with typeBinary it works in text mode,
/// as on Windows: every "\n" written becomes CR LF in the file (in Write as well as in
/// WriteString) and CR LF read back becomes "\n". Opened for writing without modeCreate, or
/// with modeCreate | modeNoTruncate, every write goes to the end of the file.
class KRD_API CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile();
    /// Opens the file or throws a CFileException pointer.
    CStdioFile(LPCTSTR fileName, UINT openFlags);
    ~CStdioFile() override;

    BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;

    /// Writes the text (a null text throws CInvalidArgException).
    virtual void WriteString(LPCTSTR text);
    /// Reads one line into the text without its line end; FALSE at the end of the file.
    virtual BOOL ReadString(CString& text);
    /// Reads at most maxCount - 1 characters of one line, keeping its "\n"; null at the end.
    virtual LPTSTR ReadString(LPTSTR buffer, UINT maxCount);

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG newLength) override;
    /// Hands written data to the system; unlike CFile::Flush it does not wait for the disk.
    void Flush() override;
    void Close() override;
    void Abort() override;

private:
    /// The next byte of the file, or -1 at its end.
    int NextRawByte();
    int PeekRawByte();
    /// Gives bytes read ahead back to the file position, before anything but a read.
    void DropReadAhead() const;

    bool m_textMode = true;
    mutable std::string m_readAhead;
    mutable size_t m_readPosition = 0;
};
