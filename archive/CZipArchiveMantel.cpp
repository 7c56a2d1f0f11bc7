// CZipArchiveMantel.cpp: the guarded calls of the zip archive wrapper and its error texts.
#include <krd/archive/CZipArchiveMantel.h>

#include <limits>

IMPLEMENT_DYNAMIC(CZipArchiveMantel, CObject)

namespace {

// Room for 1000 characters plus the terminating null that GetErrorMessage writes into the array.
constexpr UINT kErrorTextSize = 1001;

/// The text of a framework exception, at most 1000 characters.
CString TextOf(CException* error, const char* unknown) {
    char text[kErrorTextSize] = {};
    // An exception that gives no text, or only an empty one, falls back to the caller's unknown
    // text.
    const BOOL described = error->GetErrorMessage(text, kErrorTextSize);
    return described && text[0] != '\0' ? CString(text) : CString(unknown);
}

/// Runs a call of the archive; an exception becomes the fallback result, and its text goes to
/// errorText when one is given.
template <class Result, class Call>
Result Guard(Result fallback, CString* errorText, const char* unknown, Call call) {
    // Only a thrown exception turns into the fallback; a call that itself returns false or zero
    // passes that value through, and errorText is then left untouched.
    try {
        return call();
    } catch (CException* error) {
        if (errorText != nullptr)
            *errorText = TextOf(error, unknown);
        // Framework exceptions are thrown as heap pointers, so each caught one is deleted here
        // once its text has been taken.
        error->Delete();
    } catch (...) {
        if (errorText != nullptr)
            *errorText = unknown;
    }
    return fallback;
}

// Fallback text for most calls; AddNewFile passes its own prefixed variant.
constexpr char kUnknown[] = "unbekannter Fehler";

} // namespace

CZipArchiveMantel::CZipArchiveMantel() = default;

CZipArchiveMantel::~CZipArchiveMantel() {
    // Close goes through Guard, so nothing thrown while closing leaves the destructor.
    Close();
}

bool CZipArchiveMantel::Open(LPCTSTR path, int openMode, ULONGLONG volumeSize) {
    return Guard(false, nullptr, kUnknown,
                 [&] { return m_ZipArchive.Open(path, openMode, volumeSize); });
}

int CZipArchiveMantel::GetCount() {
    return Guard(0, nullptr, kUnknown, [&] {
        // Clamps the entry count to the int range: 3,000,000,000 entries report 2147483647, and a
        // throw reports 0.
        return static_cast<int>(
            std::min<ULONGLONG>(m_ZipArchive.GetCount(), std::numeric_limits<int>::max()));
    });
}

bool CZipArchiveMantel::GetFileInfo(int index, CZipFileHeaderMantel& header) {
    // Rejected before the cast, since -1 would become 18446744073709551615 as ULONGLONG.
    if (index < 0)
        return false;
    return Guard(false, nullptr, kUnknown, [&] {
        return m_ZipArchive.GetFileInfo(header.m_ZipFileHeader, static_cast<ULONGLONG>(index));
    });
}

CString CZipArchiveMantel::GetFileName(int index) {
    CZipFileHeaderMantel header;
    if (!GetFileInfo(index, header))
        return CString();
    return header.GetFileName();
}

bool CZipArchiveMantel::ExtractFile(ULONGLONG index, LPCTSTR targetFolder, bool fullPath,
                                    LPCTSTR newName, int overwriteMode, DWORD bufferSize) {
    // Cleared first, so after the call the text is empty unless an exception occurred; a plain
    // false from the library leaves it empty too.
    m_strLastError.Empty();
    return Guard(false, &m_strLastError, kUnknown, [&] {
        return m_ZipArchive.ExtractFile(index, targetFolder, fullPath, newName, overwriteMode,
                                        bufferSize);
    });
}

bool CZipArchiveMantel::ExtractFile(ULONGLONG index, CZipAbstractFile& file, bool rewind,
                                    DWORD bufferSize) {
    m_strLastError.Empty();
    return Guard(false, &m_strLastError, kUnknown,
                 [&] { return m_ZipArchive.ExtractFile(index, file, rewind, bufferSize); });
}

bool CZipArchiveMantel::ExtractFile(ULONGLONG index, CZipArchiveBufferMantel& buffer) {
    m_strLastError.Empty();
    return Guard(false, &m_strLastError, kUnknown, [&] {
        CZipMemFile memory(1024);
        // The buffer's previous block is released before anything else, so on any later failure
        // its data pointer is null.
        buffer.Free();
        CZipFileHeader header;
        // The buffer counts its bytes in 32 bits; a larger entry cannot be held.
        if (m_ZipArchive.GetFileInfo(header, index) &&
            header.GetSize() > std::numeric_limits<DWORD>::max())
            ThrowZipException(CZipException::noMemory, header.GetFileName(),
                              "Eintrag gr\xF6\xDF"
                              "er als 4GB");
        // A false from the library returns false with no text in m_strLastError.
        if (!m_ZipArchive.ExtractFile(index, memory, true, CZipArchive::zipDefaultBufferSize))
            return false;
        buffer.m_nSize = static_cast<DWORD>(memory.GetLength());
        // The detached block now belongs to buffer, whose Free releases it with std::free.
        buffer.m_pData = memory.Detach();
        return true;
    });
}

bool CZipArchiveMantel::AddNewFile(LPCTSTR filePath, LPCTSTR nameInZip, CString& errorText) {
    // The caller's errorText receives a text only when AddNewFile throws.
    return Guard(false, &errorText, "ZIP: unbekannter Fehler", [&] {
        return m_ZipArchive.AddNewFile(filePath, nameInZip, -1, 7,
                                       CZipArchive::zipDefaultBufferSize);
    });
}

void CZipArchiveMantel::Close() {
    // Close returns nothing, so the lambda yields 0 only to give Guard a result type.
    Guard(0, nullptr, kUnknown, [&] {
        m_ZipArchive.Close(0, false);
        return 0;
    });
}

bool CZipArchiveMantel::IsZipArchive(LPCTSTR path) {
    // A static call: no archive needs to be open.
    return Guard(false, nullptr, kUnknown, [&] { return CZipArchive::IsZipArchive(path); });
}

CString GetCurrentVersionZipArchive() {
    // A temporary archive object is built only to read the library's version; if that throws, the
    // result is just "ZipArchive ".
    return Guard(CString("ZipArchive "), nullptr, kUnknown, [] {
        CZipArchive archive;
        CString text;
        text.Format("ZipArchive %s", archive.GetVersionText().GetString());
        return text;
    });
}
