// DecompressBzip2.cpp: the bzip2 streaming loop over libbz2 and its file forms.
#include <krd/archive/DecompressBzip2.h>

#include <krd/resources/MessageTexts.h>

#include <bzlib.h>

#include <memory>
#include <new>

#ifndef ERROR_NO_SYSTEM_RESOURCES
#define ERROR_NO_SYSTEM_RESOURCES 1450L
#endif

IMPLEMENT_DYNAMIC(CDecompressBzip2DataWriter, CObject)
IMPLEMENT_DYNAMIC(CDecompressBzip2DataFileWriter, CDecompressBzip2DataWriter)

namespace {

constexpr unsigned kOutputBufferSize = 4096;

/// Ends the decompression stream whatever way the loop leaves.
class StreamGuard {
public:
    explicit StreamGuard(bz_stream& stream) : m_stream(stream) {}
    ~StreamGuard() { BZ2_bzDecompressEnd(&m_stream); }
    StreamGuard(const StreamGuard&) = delete;
    StreamGuard& operator=(const StreamGuard&) = delete;

private:
    bz_stream& m_stream;
};

bool RunDecompression(bz_stream& stream, CDecompressBzip2DataWriter& writer, CString& errorText) {
    const auto output = std::make_unique<char[]>(kOutputBufferSize);
    for (;;) {
        stream.next_out = output.get();
        stream.avail_out = kOutputBufferSize;
        const int result = BZ2_bzDecompress(&stream);
        if (result != BZ_OK && result != BZ_STREAM_END) {
            errorText = "Fehler in BZ2_bzDecompress";
            return false;
        }
        if (!writer.WriteData(output.get(), kOutputBufferSize - stream.avail_out, errorText))
            return false;
        if (result == BZ_STREAM_END)
            return true;
        // BZ_OK with room left in the output means the decompressor used up all input and
        // waits for more: the data ends before its stream does. Calling again would loop.
        if (stream.avail_out > 0 && stream.avail_in == 0) {
            errorText = "Fehler in BZ2_bzDecompress: die Daten enden vor dem Ende des Datenstroms";
            return false;
        }
    }
}

/// Reads count bytes. A read the system refuses for want of resources is split in halves, down
/// to single bytes; any other failure, or fewer bytes, fails.
bool ReadPiece(CFile& file, BYTE* buffer, UINT count) {
    try {
        return file.Read(buffer, count) == count;
    } catch (CFileException* error) {
        const bool split = error->m_lOsError == ERROR_NO_SYSTEM_RESOURCES && count > 1;
        error->Delete();
        if (!split)
            return false;
        const UINT first = count / 2;
        return ReadPiece(file, buffer, first) && ReadPiece(file, buffer + first, count - first);
    }
}

bool DecompressFileToFile(const CString& sourcePath, const CString& targetPath,
                          CString& errorText) {
    CFile source;
    if (!source.Open(sourcePath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
        errorText = GetFehlermeldungText_DateiOeffnenLesen().GetFehlermeldungText_Datei(sourcePath);
        return false;
    }
    const ULONGLONG length = source.GetLength();
    if (length >= 0x100000000ULL) {
        errorText = "Datei gr\xF6\xDF"
                    "er als 4GB";
        return false;
    }
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[length > 0 ? length : 1]);
    if (!buffer) {
        errorText = "Speichermangel";
        return false;
    }
    if (!ReadPiece(source, buffer.get(), static_cast<UINT>(length))) {
        source.Abort();
        errorText = "Dateiinhalt konnte nicht gelesen werden.";
        return false;
    }
    source.Close();
    return DecompressBzip2(buffer.get(), static_cast<DWORD>(length), targetPath, errorText);
}

bool DecompressMemoryToFile(const void* data, DWORD length, const CString& targetPath,
                            CString& errorText) {
    CFile target;
    if (!target.Open(targetPath, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite |
                                     CFile::typeBinary)) {
        errorText =
            GetFehlermeldungText_DateiOeffnenSchreiben().GetFehlermeldungText_Datei(targetPath);
        return false;
    }
    CDecompressBzip2DataFileWriter writer(target);
    if (!DecompressBzip2(data, length, writer, errorText)) {
        target.Abort();
        return false;
    }
    target.Close(); // a failing close loses data: it throws and so reports the failure
    return true;
}

/// Runs one of the file forms; whatever the file layer or an allocation throws becomes
/// "unbekannter Fehler".
template <class Work> bool Guarded(CString& errorText, Work work) {
    try {
        return work();
    } catch (CException* error) {
        error->Delete();
    } catch (...) {
    }
    errorText = "unbekannter Fehler";
    return false;
}

} // namespace

CDecompressBzip2DataFileWriter::CDecompressBzip2DataFileWriter(CFile& file) : m_File(file) {}

bool CDecompressBzip2DataFileWriter::WriteData(const void* data, DWORD count, CString& errorText) {
    try {
        m_File.Write(data, count);
        return true;
    } catch (CException* error) {
        error->Delete();
    } catch (...) {
    }
    errorText = "unbekannter Fehler beim Schreiben der dekomprimierten Daten";
    return false;
}

bool DecompressBzip2(const CString& sourcePath, const CString& targetPath, CString& errorText) {
    return Guarded(errorText,
                   [&] { return DecompressFileToFile(sourcePath, targetPath, errorText); });
}

bool DecompressBzip2(const void* data, DWORD length, const CString& targetPath,
                     CString& errorText) {
    return Guarded(errorText,
                   [&] { return DecompressMemoryToFile(data, length, targetPath, errorText); });
}

bool DecompressBzip2(const void* data, DWORD length, CDecompressBzip2DataWriter& writer,
                     CString& errorText) {
    bz_stream stream{}; // null allocators: the library's own
    if (BZ2_bzDecompressInit(&stream, 0, 1) != BZ_OK) {
        errorText = "Fehler in BZ2_bzDecompressInit";
        return false;
    }
    StreamGuard guard(stream);
    stream.next_in = const_cast<char*>(static_cast<const char*>(data));
    stream.avail_in = data != nullptr ? length : 0;
    // A sink of the caller may throw; nothing leaves these functions but false and a text.
    return Guarded(errorText, [&] { return RunDecompression(stream, writer, errorText); });
}
