// CImageBaseTest.cpp: saving in the five formats (checked by the file program), loading back from
// files, memory and bitmaps, transparency over a background colour, and damaged input.
#include "ImageTestSupport.h"

#include "support/TestEnvironment.h"

#include <krd/platform/system.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

using krd::test::BitmapPixel;
using krd::test::DataFile;
using krd::test::MakeTestImage;

namespace {

// Runs the file program on the path and returns its one-line description. If popen fails the
// result is empty, and the caller's search fails.
std::string FileProgramSays(const std::string& path) {
    const std::string command = "/usr/bin/file -b '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    if (pipe)
        pclose(pipe);
    return output;
}

// True when stat finds the path, whether a file or a folder.
bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// One save format: the encoder id getter, the file extension, text expected in the file program's
// output, whether pixels come back exact, and whether a half-transparent pixel survives.
struct FormatCase {
    const char* name;
    GUID (*encoder)();
    const char* extension;
    const char* fileSays;
    bool lossless;
    bool keepsPartialAlpha;
};

// Only PNG and TIFF keep partial alpha. JPEG is lossy, so its blue is only checked to be above
// 200.
const FormatCase kFormats[] = {
    {"BMP", &CImageBase::GetImageFormatBMP, "bmp", "PC bitmap", true, false},
    {"JPEG", &CImageBase::GetImageFormatJPEG, "jpg", "JPEG image data", false, false},
    {"PNG", &CImageBase::GetImageFormatPNG, "png", "PNG image data", true, true},
    {"GIF", &CImageBase::GetImageFormatGIF, "gif", "GIF image data", true, false},
    {"TIFF", &CImageBase::GetImageFormatTIFF, "tif", "TIFF image data", true, true},
};

// Compares the PNG id in full against fixed values, and only the first field of the other four.
TEST(CImageBase, EncodersHaveTheirClassIds) {
    const GUID png = CImageBase::GetImageFormatPNG();
    const GUID expectedPng{
        0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    EXPECT_EQ(png, expectedPng);
    EXPECT_EQ(CImageBase::GetImageFormatBMP().Data1, 0x557CF400u);
    EXPECT_EQ(CImageBase::GetImageFormatJPEG().Data1, 0x557CF401u);
    EXPECT_EQ(CImageBase::GetImageFormatGIF().Data1, 0x557CF402u);
    EXPECT_EQ(CImageBase::GetImageFormatTIFF().Data1, 0x557CF405u);
}

// The test image is 37 by 23. It is opaque blue at (30,5) and half-transparent green at (15,10),
// and the checks read both back after drawing over red.
TEST(CImageBase, SavedInEveryFormatRecognisedAndLoadedBack) {
    const std::string folder = krd::test::MakeTempFolder("bilder");
    CImageBase image;
    image.SetFromOther(MakeTestImage());
    for (const FormatCase& format : kFormats) {
        SCOPED_TRACE(format.name);
        const std::string path = folder + "/plan." + format.extension;
        ASSERT_TRUE(image.SaveAs(path.c_str(), format.encoder()));
        EXPECT_NE(FileProgramSays(path).find(format.fileSays), std::string::npos)
            << FileProgramSays(path);

        CImageBase loaded;
        ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
        EXPECT_EQ(loaded.GetSize(), CSize(37, 23));

        // The opaque blue band comes back blue (exactly for the lossless formats).
        HBITMAP bitmap = loaded.GetAsBitmap(RGB(255, 0, 0));
        ASSERT_NE(bitmap, nullptr);
        const COLORREF blue = BitmapPixel(bitmap, 30, 5);
        if (format.lossless)
            EXPECT_EQ(blue, RGB(0, 0, 255));
        else
            EXPECT_GT(GetBValue(blue), 200);
        if (format.keepsPartialAlpha) { // half green over red
            // Worked blend: green at alpha about 128 of 255 over red gives green near 128 and red
            // near 255 - 128 = 127, with 2 of slack for rounding.
            const COLORREF half = BitmapPixel(bitmap, 15, 10);
            EXPECT_NEAR(GetRValue(half), 127, 2);
            EXPECT_NEAR(GetGValue(half), 128, 2);
        }
        // GetAsBitmap hands the bitmap to the caller, who frees it. Success here shows it is a
        // valid GDI object.
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

// GlobalSize of the returned block must equal the encoded length. A stream written by SaveTo is
// expected to end up the same size, and a load of exactly that many bytes succeeds.
TEST(CImageBase, MemoryBlocksHoldExactlyTheEncodedImage) {
    CImageBase image;
    image.SetFromOther(MakeTestImage());
    for (const FormatCase& format : kFormats) {
        SCOPED_TRACE(format.name);
        HGLOBAL block = image.SaveToBuffer(format.encoder());
        ASSERT_NE(block, nullptr);
        const SIZE_T size = GlobalSize(block);
        char* bytes = static_cast<char*>(GlobalLock(block));
        CImageBase loaded;
        CString error;
        EXPECT_TRUE(loaded.LoadFromBuffer(bytes, static_cast<int>(size), error))
            << error.GetString();
        EXPECT_EQ(loaded.GetSize(), CSize(37, 23));
        // Saved to a stream, the same bytes arrive.
        IStream* stream = nullptr;
        // TRUE makes the stream free its memory block when it is released.
        ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
        EXPECT_TRUE(image.SaveTo(stream, format.encoder()));
        HGLOBAL streamBlock = nullptr;
        GetHGlobalFromStream(stream, &streamBlock);
        EXPECT_EQ(GlobalSize(streamBlock), size);
        stream->Release();
        GlobalUnlock(block);
        // GlobalFree returns null on success.
        EXPECT_EQ(GlobalFree(block), nullptr);
    }
}

// The drive-letter path goes through the library's drive mapping. The load spells the same path in
// another letter case.
TEST(CImageBase, WindowsPathsThroughTheDriveMap) {
    ASSERT_TRUE(CreateDirectoryA("C:\\Bilder", nullptr));
    CImageBase image;
    image.SetFromOther(MakeTestImage());
    // The literal is split after the hex escape because a hex escape consumes every following hex
    // digit, and c would be one.
    ASSERT_TRUE(image.SaveAs("C:\\Bilder\\D\xE4"
                             "cher.png",
                             CImageBase::GetImageFormatPNG()));
    CImageBase loaded;
    // Split for the same reason: C is a hex digit.
    EXPECT_TRUE(loaded.LoadFromFile("c:\\bilder\\D\xC4"
                                    "CHER.PNG"))
        << "names match without case";
    EXPECT_EQ(loaded.GetSize(), CSize(37, 23));
}

TEST(CImageBase, TransparentPngDrawnOverRed) {
    const std::string folder = krd::test::MakeTempFolder("png");
    const std::string path = folder + "/transparent.png";
    {
        CImageBase made;
        made.SetFromOther(MakeTestImage());
        ASSERT_TRUE(made.SaveAs(path.c_str(), CImageBase::GetImageFormatPNG()));
    }
    CImageBase image;
    ASSERT_TRUE(image.LoadFromFile(path.c_str()));
    CString error;
    HBITMAP bitmap = image.GetAsBitmap(RGB(255, 0, 0), error);
    ASSERT_NE(bitmap, nullptr) << error.GetString();
    EXPECT_EQ(BitmapPixel(bitmap, 0, 0), RGB(255, 0, 0)) << "transparent shows the background";
    EXPECT_EQ(BitmapPixel(bitmap, 5, 20), RGB(255, 0, 0));
    EXPECT_EQ(BitmapPixel(bitmap, 30, 5), RGB(0, 0, 255)) << "opaque stays";
    EXPECT_EQ(BitmapPixel(bitmap, 30, 15), RGB(255, 255, 0));
    const COLORREF half = BitmapPixel(bitmap, 15, 10); // half green over red
    EXPECT_NEAR(GetRValue(half), 127, 2);
    EXPECT_NEAR(GetGValue(half), 128, 2);
    EXPECT_EQ(GetBValue(half), 0);
    DeleteObject(bitmap);

    HBITMAP white = image.GetAsBitmap();
    EXPECT_EQ(BitmapPixel(white, 0, 0), RGB(255, 255, 255)) << "white without a colour";
    DeleteObject(white);
}

// A PNG from the test data whose palette marks one entry as transparent. That pixel shows the
// background colour passed in.
TEST(CImageBase, PaletteTransparencyOfAForeignPng) {
    CImageBase image;
    ASSERT_TRUE(image.LoadFromFile(DataFile("palette-transparent.png").c_str()));
    EXPECT_EQ(image.GetSize(), CSize(4, 2));
    HBITMAP bitmap = image.GetAsBitmap(RGB(255, 0, 255));
    EXPECT_EQ(BitmapPixel(bitmap, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(BitmapPixel(bitmap, 1, 0), RGB(0, 255, 0));
    EXPECT_EQ(BitmapPixel(bitmap, 2, 0), RGB(255, 0, 255)) << "the palette's transparent entry";
    EXPECT_EQ(BitmapPixel(bitmap, 3, 1), RGB(0, 255, 0));
    DeleteObject(bitmap);
}

// Draws a 6 by 4 bitmap in one colour with a different pixel at (5,3). It then deselects the
// bitmap and frees the DC and brush before loading.
TEST(CImageBase, FromAndToBitmapHandles) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP source = CreateCompatibleBitmap(screen, 6, 4);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, source);
    HBRUSH brush = CreateSolidBrush(RGB(10, 200, 30));
    RECT all{0, 0, 6, 4};
    FillRect(dc, &all, brush);
    SetPixel(dc, 5, 3, RGB(1, 2, 3));
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteDC(dc);

    CImageBase image;
    EXPECT_FALSE(image.LoadFromBitmap(nullptr));
    ASSERT_TRUE(image.LoadFromBitmap(source));
    EXPECT_TRUE(DeleteObject(source)) << "the handle stays the caller's";
    EXPECT_EQ(image.GetSize(), CSize(6, 4));
    HBITMAP copy = image.GetAsBitmap(RGB(255, 0, 0));
    EXPECT_EQ(BitmapPixel(copy, 0, 0), RGB(10, 200, 30)) << "a bitmap has no transparency";
    EXPECT_EQ(BitmapPixel(copy, 5, 3), RGB(1, 2, 3));
    DeleteObject(copy);
}

// Worked cases: an empty object saves nothing and returns no buffer or bitmap. An unknown encoder
// id makes SaveAs fail and removes even a file that existed before. A missing folder fails, and a
// failed load leaves the old image.
TEST(CImageBase, EmptyAndFailedSavesLeaveNoFile) {
    const std::string folder = krd::test::MakeTempFolder("leer");
    CImageBase empty;
    EXPECT_FALSE(empty.HasImage());
    EXPECT_EQ(empty.GetSize(), CSize(0, 0));
    EXPECT_FALSE(empty.SaveAs((folder + "/leer.png").c_str(), CImageBase::GetImageFormatPNG()));
    EXPECT_FALSE(Exists(folder + "/leer.png"));
    EXPECT_EQ(empty.SaveToBuffer(CImageBase::GetImageFormatPNG()), nullptr);
    CString error;
    EXPECT_EQ(empty.GetAsBitmap(RGB(0, 0, 0), error), nullptr);
    EXPECT_EQ(error, "kein Image enthalten");

    CImageBase image;
    image.SetFromOther(MakeTestImage());
    krd::test::WriteFileBytes(folder + "/alt.png", "old content");
    // An id that matches no encoder.
    const GUID unknown{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_FALSE(image.SaveAs((folder + "/alt.png").c_str(), unknown));
    EXPECT_FALSE(Exists(folder + "/alt.png")) << "a failed save removes the file";
    EXPECT_FALSE(
        image.SaveAs((folder + "/fehlt/neu.png").c_str(), CImageBase::GetImageFormatPNG()));
    EXPECT_EQ(image.SaveToBuffer(unknown), nullptr);
    EXPECT_FALSE(image.LoadFromFile((folder + "/fehlt.png").c_str()));
    EXPECT_TRUE(image.HasImage()) << "a failed load keeps the image";
}

// Every format cut in half, garbage and a header that lies: false, a reason, the old image kept.
TEST(CImageBase, DamagedDataIsRefused) {
    CImageBase source;
    source.SetFromOther(MakeTestImage());
    CImageBase image;
    image.SetFromOther(MakeTestImage());
    for (const FormatCase& format : kFormats) {
        SCOPED_TRACE(format.name);
        // Each format is encoded and then cut to its first half. After every refused load the size
        // is still 37 by 23, so the earlier image remains.
        HGLOBAL block = source.SaveToBuffer(format.encoder());
        ASSERT_NE(block, nullptr);
        std::string bytes(static_cast<char*>(GlobalLock(block)), GlobalSize(block));
        GlobalUnlock(block);
        GlobalFree(block);
        std::string half = bytes.substr(0, bytes.size() / 2);
        CString error;
        EXPECT_FALSE(image.LoadFromBuffer(half.data(), static_cast<int>(half.size()), error));
        EXPECT_FALSE(error.IsEmpty());
        EXPECT_EQ(image.GetSize(), CSize(37, 23));
    }
    std::string garbage = "kein Bild, nur Text";
    CString error;
    EXPECT_FALSE(image.LoadFromBuffer(garbage.data(), static_cast<int>(garbage.size()), error));
    EXPECT_EQ(error, "Unbekanntes Bildformat.");

    // This BMP's info header keeps the height at byte 22, low byte first, so the next two writes
    // change the height.
    std::string lying = krd::test::ReadFileBytes(DataFile("three-by-two-8bit.bmp"));
    lying[22] = '\x10'; // height 2 becomes 4098: more rows than the file holds
    lying[23] = '\x10';
    EXPECT_FALSE(image.LoadFromBuffer(lying.data(), static_cast<int>(lying.size()), error));
    // Only this fragment of the message is compared.
    EXPECT_NE(error.Find("unvollst"), -1) << error.GetString();

    // A negative length fails as early as creating the memory stream, and the message names that
    // length.
    EXPECT_FALSE(image.LoadFromBuffer(garbage.data(), -1, error));
    EXPECT_EQ(error, "SHCreateMemStream -1 Bytes fehlgeschlagen.");
    EXPECT_EQ(image.GetSize(), CSize(37, 23));
}

TEST(CImageBase, TransparentColourIsRemembered) {
    CImageBase image;
    image.SetTransparentColor(RGB(255, 0, 255));
    EXPECT_EQ(image.GetTransparentColor(), RGB(255, 0, 255));
}

} // namespace
