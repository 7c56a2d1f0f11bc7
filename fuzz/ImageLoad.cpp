// ImageLoad.cpp: fuzzes decoding images from memory (BMP, PNG, JPEG, GIF, TIFF) and turning them
// into bitmap handles.
#include <krd/drawing.h>
#include <krd/platform/ui.h>

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> bytes(data, data + size);
    CImageBase image;
    CString error;
    if (image.LoadFromBuffer(bytes.data(), static_cast<int>(bytes.size()), error)) {
        if (HBITMAP bitmap = image.GetAsBitmap(RGB(255, 0, 0), error))
            DeleteObject(bitmap);
    }
    return 0;
}
