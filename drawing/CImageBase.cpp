// CImageBase.cpp: loading, saving and converting one image through the image layer.
#include <krd/drawing/CImageBase.h>

#include <krd/drawing/GdiPlusConversions.h>
#include <krd/platform/base/CodePages.h>
#include <krd/platform/system/CFile.h>
#include <krd/platform/system/FileSystem.h>
#include <krd/platform/system/GlobalMemory.h>

#include <memory>
#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(CImageBase, CObject)

namespace {

// Releases a stream at the end of a scope.
struct StreamReleaser {
    IStream* stream;
    // Drops one reference to the stream when the scope ends, on every return path; a null stream
    // is skipped.
    ~StreamReleaser() {
        if (stream)
            stream->Release();
    }
};

// Asks the image layer for its installed encoders and returns the class id of the first whose MIME
// type equals mimeType exactly, such as u"image/png". It returns GUID_NULL when the query fails,
// no encoder is installed or none matches.
GUID EncoderForMimeType(const char16_t* mimeType) {
    UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0)
        return GUID_NULL;
    std::vector<Gdiplus::ImageCodecInfo> encoders(count);
    if (Gdiplus::GetImageEncoders(count, size, encoders.data()) != Gdiplus::Ok)
        return GUID_NULL;
    for (const Gdiplus::ImageCodecInfo& encoder : encoders) {
        if (encoder.MimeType && std::u16string_view(encoder.MimeType) == mimeType)
            return encoder.Clsid;
    }
    return GUID_NULL;
}

// Converts the path from the active ANSI code page in two passes: the first call, with no buffer,
// returns the needed length and the second fills the string. The length is passed explicitly, so
// no terminator is counted, and an empty or unconvertible path gives an empty string.
std::u16string Utf16Path(const CString& path) {
    const int length =
        MultiByteToWideChar(CP_ACP, 0, path.GetString(), path.GetLength(), nullptr, 0);
    std::u16string wide(static_cast<size_t>(length), u'\0');
    MultiByteToWideChar(CP_ACP, 0, path.GetString(), path.GetLength(), wide.data(), length);
    return wide;
}

} // namespace

CImageBase::CImageBase() = default;

// The object owns the held image, so pointers from GetAsGdiplusImage end here.
CImageBase::~CImageBase() {
    delete m_pImage;
}

bool CImageBase::LoadFromFile(const CString& path) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return false;
    IStream* stream = nullptr;
    // The stream allocates its own growable memory, freed with its last reference, so the file can
    // be closed before decoding.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) {
        file.Abort();
        return false;
    }
    StreamReleaser releaser{stream};
    try {
        // Copies in 64 KiB blocks until Read returns 0; a failed or short write to the stream ends
        // the load with false.
        std::vector<BYTE> block(65536);
        for (;;) {
            const UINT read = file.Read(block.data(), static_cast<UINT>(block.size()));
            if (read == 0)
                break;
            ULONG written = 0;
            if (FAILED(stream->Write(block.data(), read, &written)) || written != read) {
                file.Abort();
                return false;
            }
        }
        file.Close();
    } catch (CException* exception) {
        exception->Delete();
        file.Abort();
        return false;
    } catch (const std::bad_alloc&) {
        file.Abort();
        return false;
    }
    LARGE_INTEGER start{};
    // Writing left the position at the end, so the stream is rewound before the decoder reads it.
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    CString ignored;
    return LoadFromStream(stream, ignored);
}

bool CImageBase::LoadFromBuffer(char* data, int size) {
    CString ignored;
    return LoadFromBuffer(data, size, ignored);
}

bool CImageBase::LoadFromBuffer(char* data, int size, CString& error) {
    // A negative size, or no data with a positive size, gets no stream and reports the size; null
    // data with size 0 is passed on as an empty buffer.
    IStream* stream =
        size < 0 || (!data && size > 0)
            ? nullptr
            : SHCreateMemStream(reinterpret_cast<const BYTE*>(data), static_cast<UINT>(size));
    if (!stream) {
        error.Format("SHCreateMemStream %d Bytes fehlgeschlagen.", size);
        return false;
    }
    StreamReleaser releaser{stream};
    return LoadFromStream(stream, error);
}

// An image the layer cannot decode is discarded and the held image stays; the caller learns of
// it from the result and the decoder's reason.
bool CImageBase::LoadFromStream(IStream* stream, CString& error) {
    // FALSE tells the decoder not to apply colour management embedded in the image.
    std::unique_ptr<Gdiplus::Bitmap> image(Gdiplus::Bitmap::FromStream(stream, FALSE));
    if (!image) {
        error = "Nicht genug Speicher zum Laden des Bildes.";
        return false;
    }
    if (image->GetLastStatus() != Gdiplus::Ok) {
        error = image->GetLastErrorText();
        if (error.IsEmpty())
            error = "Bild kann nicht gelesen werden.";
        return false;
    }
    // release() hands the image to SetFromOther, so the unique_ptr no longer deletes it.
    SetFromOther(image.release());
    return true;
}

bool CImageBase::LoadFromBitmap(HBITMAP bitmap) {
    if (!bitmap)
        return false;
    // The caller keeps its HBITMAP, and no palette is passed; a failed conversion leaves the held
    // image as it was.
    std::unique_ptr<Gdiplus::Bitmap> image(Gdiplus::Bitmap::FromHBITMAP(bitmap, nullptr));
    if (!image || image->GetLastStatus() != Gdiplus::Ok)
        return false;
    SetFromOther(image.release());
    return true;
}

bool CImageBase::SaveAs(const CString& path, GUID encoder) {
    if (!m_pImage)
        return false;
    const std::u16string wide = Utf16Path(path);
    if (m_pImage->Save(wide.c_str(), &encoder, nullptr) != Gdiplus::Ok) {
        // On failure the file at path is deleted, even one that existed before the call.
        DeleteFileA(path);
        return false;
    }
    return true;
}

bool CImageBase::SaveTo(IStream* stream, GUID encoder) {
    if (!m_pImage || !stream)
        return false;
    return m_pImage->Save(stream, &encoder, nullptr) == Gdiplus::Ok;
}

HGLOBAL CImageBase::SaveToBuffer(GUID encoder) {
    IStream* stream = nullptr;
    // FALSE keeps the memory block alive after the stream is released; the caller receives it and
    // frees it with GlobalFree.
    if (!m_pImage || FAILED(CreateStreamOnHGlobal(nullptr, FALSE, &stream)))
        return nullptr;
    HGLOBAL block = nullptr;
    const bool ok = SaveTo(stream, encoder) && SUCCEEDED(GetHGlobalFromStream(stream, &block));
    // The block is looked up again here because the first lookup does not run when SaveTo fails.
    if (!ok && SUCCEEDED(GetHGlobalFromStream(stream, &block)))
        GlobalFree(block); // not handed out, so freed here
    stream->Release();
    return ok ? block : nullptr;
}

bool CImageBase::HasImage() const {
    return m_pImage != nullptr;
}

CSize CImageBase::GetSize() const {
    if (!m_pImage)
        return CSize(0, 0);
    return CSize(static_cast<int>(m_pImage->GetWidth()), static_cast<int>(m_pImage->GetHeight()));
}

// The image stays owned by the object: it is deleted by the next successful load, by SetFromOther
// or by the destructor.
Gdiplus::Image* CImageBase::GetAsGdiplusImage() {
    return m_pImage;
}

// Takes ownership of image. Passing the held pointer again does nothing, so that image is not
// deleted while still held, and passing null empties the object.
void CImageBase::SetFromOther(Gdiplus::Image* image) {
    if (image == m_pImage)
        return;
    delete m_pImage;
    m_pImage = image;
}

HBITMAP CImageBase::GetAsBitmap() {
    CString ignored;
    // White is the background for the overloads that take none.
    return GetAsBitmap(RGB(255, 255, 255), ignored);
}

HBITMAP CImageBase::GetAsBitmap(COLORREF background) {
    CString ignored;
    return GetAsBitmap(background, ignored);
}

HBITMAP CImageBase::GetAsBitmap(CString& error) {
    return GetAsBitmap(RGB(255, 255, 255), error);
}

// Draws the image at its own size onto a new 32-bit RGB bitmap and converts that to an HBITMAP
// with the given background. A 200 x 100 image gives a 200 x 100 handle, which the caller owns.
HBITMAP CImageBase::GetAsBitmap(COLORREF background, CString& error) {
    if (!m_pImage) {
        error = "kein Image enthalten";
        return nullptr;
    }
    const int width = static_cast<int>(m_pImage->GetWidth());
    const int height = static_cast<int>(m_pImage->GetHeight());
    std::unique_ptr<Gdiplus::Bitmap> bitmap(
        new (std::nothrow) Gdiplus::Bitmap(width, height, Gdiplus::PixelFormat32bppRGB));
    if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok) {
        error.Format("Anlage Gdiplus::Bitmap %dx%d fehlgeschlagen.", width, height);
        return nullptr;
    }
    {
        // The graphics object is scoped so it is destroyed before GetHBITMAP reads the bitmap.
        Gdiplus::Graphics graphics(bitmap.get());
        graphics.DrawImage(m_pImage, 0, 0, width, height);
    }
    HBITMAP result = nullptr;
    const Gdiplus::Status status = bitmap->GetHBITMAP(COLORREFToGdiColor(background), &result);
    if (status != Gdiplus::Ok || !result) {
        error.Format("GetHBITMAP %dx%d fehlgeschlagen. Status: %d", width, height,
                     static_cast<int>(status));
        return nullptr;
    }
    return result;
}

void CImageBase::SetTransparentColor(COLORREF color) {
    m_transparentColor = color;
}

COLORREF CImageBase::GetTransparentColor() const {
    return m_transparentColor;
}

GUID CImageBase::GetImageFormatBMP() {
    // Looked up once per format: the first call's answer, GUID_NULL included, is kept for the rest
    // of the process.
    static const GUID id = EncoderForMimeType(u"image/bmp");
    return id;
}

GUID CImageBase::GetImageFormatJPEG() {
    static const GUID id = EncoderForMimeType(u"image/jpeg");
    return id;
}

GUID CImageBase::GetImageFormatPNG() {
    static const GUID id = EncoderForMimeType(u"image/png");
    return id;
}

GUID CImageBase::GetImageFormatGIF() {
    static const GUID id = EncoderForMimeType(u"image/gif");
    return id;
}

GUID CImageBase::GetImageFormatTIFF() {
    static const GUID id = EncoderForMimeType(u"image/tiff");
    return id;
}
