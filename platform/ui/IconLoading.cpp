// IconLoading.cpp: icons and bitmaps from a module's resources and from .ico and .bmp files.
#include <krd/platform/ui/Icons.h>

#include "GdiPlusImageData.h"
#include "IconFile.h"
#include "IconObject.h"
#include "codecs/ImageCodecs.h"

#include <krd/platform/base/CodePages.h>
#include <krd/platform/base/LastError.h>
#include <krd/platform/system/Resources.h>
#include <krd/platform/ui/Window.h>

#include <map>
#include <mutex>
#include <string>
#include <tuple>

using namespace krd::gdi;

namespace {

struct ResourceBytes {
    const std::uint8_t* data = nullptr;
    DWORD size = 0;
};

bool FindBytes(HINSTANCE instance, LPCSTR name, LPCSTR type, ResourceBytes& bytes) {
    HRSRC resource = FindResourceA(instance, name, type);
    if (!resource)
        return false;
    bytes.data = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, resource)));
    bytes.size = SizeofResource(instance, resource);
    return bytes.data != nullptr;
}

bool Invalid() {
    SetLastError(ERROR_INVALID_DATA);
    return false;
}

// Scales the picture to the size when it differs (0 keeps that side).
bool FitTo(krd::ArgbImage& image, int cx, int cy) {
    // Nothing is done when each side is either unrequested (0) or already right: a 32x32 picture
    // asked for at 0 by 32 is left as it is.
    if ((cx == 0 || cx == image.width) && (cy == 0 || cy == image.height))
        return true;
    krd::ArgbImage scaled;
    // The depth is saved here and put back after the move, so the scaled picture keeps the depth
    // the decoder recorded.
    const int depth = image.bitsPerPixel;
    if (!krd::ScaleArgbImage(image, cx ? cx : image.width, cy ? cy : image.height, scaled))
        return Invalid();
    image = std::move(scaled);
    image.bitsPerPixel = depth;
    return true;
}

// Loads a module icon in two steps: the RT_GROUP_ICON directory picks the entry that suits cx by
// cy, and that entry's offset field is the RT_ICON id of the image, which is then decoded and
// scaled to the exact request.
bool IconFromGroup(HINSTANCE instance, LPCSTR name, int cx, int cy, krd::ArgbImage& image) {
    ResourceBytes group, member;
    if (!FindBytes(instance, name, RT_GROUP_ICON, group))
        return false;
    std::vector<krd::IconDirectoryEntry> entries;
    std::string error;
    if (!krd::ParseIconDirectory(group.data, group.size, true, entries, error))
        return Invalid();
    // For a 32 by 32 request with entries of 16, 48 and 32, the 32 entry wins; with only 16 and
    // 48, the 48 one is taken and FitTo scales it down.
    const krd::IconDirectoryEntry& best = entries[krd::BestIconEntry(entries, cx, cy)];
    if (!FindBytes(instance, MAKEINTRESOURCEA(best.offset), RT_ICON, member))
        return Invalid(); // the group names an image the module does not have
    if (!krd::DecodeIconImage(member.data, member.size, image, error))
        return Invalid();
    return FitTo(image, cx, cy);
}

// Integer resource ids, null names and empty names count as a missing file. The ANSI name is
// widened because ReadImageFile takes UTF-16 names.
bool ReadFileBytes(LPCSTR name, krd::codecs::Bytes& bytes) {
    if (!name || IS_INTRESOURCE(name) || !*name) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    // With -1 as the input length, the count includes the terminating null, so the second call
    // writes the name and its terminator into wide.
    const int length = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
    std::u16string wide(static_cast<size_t>(length), u'\0');
    MultiByteToWideChar(CP_ACP, 0, name, -1, reinterpret_cast<LPWSTR>(wide.data()), length);
    std::string error;
    const Gdiplus::Status status =
        krd::ReadImageFile(reinterpret_cast<const WCHAR*>(wide.c_str()), bytes, error);
    if (status == Gdiplus::Ok)
        return true;
    // Only FileNotFound becomes ERROR_FILE_NOT_FOUND; any other status, such as InvalidParameter
    // or Win32Error, is reported as ERROR_ACCESS_DENIED.
    SetLastError(status == Gdiplus::FileNotFound ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
    return false;
}

bool IconFromFile(LPCSTR name, int cx, int cy, krd::ArgbImage& image) {
    krd::codecs::Bytes bytes;
    if (!ReadFileBytes(name, bytes))
        return false;
    std::vector<krd::IconDirectoryEntry> entries;
    std::string error;
    if (!krd::ParseIconDirectory(bytes.data(), bytes.size(), false, entries, error))
        return Invalid();
    // A zero side asks for the first directory entry's size on that side: with a 48x48 entry
    // listed before a 16x16 one, cx = cy = 0 selects the 48x48 image.
    const krd::IconDirectoryEntry& best = entries[krd::BestIconEntry(
        entries, cx ? cx : entries[0].width, cy ? cy : entries[0].height)];
    // With group false, ParseIconDirectory has checked that every image lies inside the data, so
    // offset plus bytes stays inside the file buffer.
    if (!krd::DecodeIconImage(bytes.data() + best.offset, best.bytes, image, error))
        return Invalid();
    return FitTo(image, cx, cy);
}

// No scaling is done here; LoadImageA applies FitTo afterwards.
bool BitmapFromFile(LPCSTR name, krd::ArgbImage& image) {
    krd::codecs::Bytes bytes;
    if (!ReadFileBytes(name, bytes))
        return false;
    krd::PixelImage pixels;
    std::string error;
    if (!krd::codecs::DecodeBmp(bytes.data(), bytes.size(), pixels, error))
        return Invalid();
    image.width = pixels.width;
    image.height = pixels.height;
    image.bitsPerPixel = pixels.bitsPerPixel;
    image.pixels = std::move(pixels.pixels);
    return true;
}

// Loaded icons are shared: the same module, name and size give the same handle.
using SharedKey = std::tuple<HINSTANCE, std::string, int, int>;

// An integer id is written as "#" followed by its decimal value, so id 101 becomes "#101" and both
// kinds of name fit in one string key.
SharedKey KeyOf(HINSTANCE instance, LPCSTR name, int cx, int cy) {
    return {instance,
            IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name))
                                 : std::string(name),
            cx, cy};
}

// A cached handle is returned only while FindIcon still finds its object; a stale entry causes a
// fresh load that overwrites it. New icons are inserted with shared set, so DestroyIcon leaves
// them in place.
HICON SharedIcon(HINSTANCE instance, LPCSTR name, int cx, int cy) {
    static std::mutex mutex;
    static std::map<SharedKey, HICON> icons;
    const SharedKey key = KeyOf(instance, name, cx, cy);
    // The lock covers lookup, loading and insertion, so two threads that ask for the same key get
    // the same handle.
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = icons.find(key); it != icons.end() && FindIcon(it->second))
        return it->second;
    krd::ArgbImage image;
    // A null instance with an integer id means a stock icon, which is built at width cx only
    // because StockIconImage takes one size.
    const bool stock = !instance && IS_INTRESOURCE(name);
    if (stock) {
        if (!StockIconImage(reinterpret_cast<std::uintptr_t>(name), cx, image)) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
    } else if (!IconFromGroup(instance, name, cx, cy, image)) {
        return nullptr;
    }
    HICON icon = InsertIcon(std::move(image), true);
    icons[key] = icon;
    return icon;
}

} // namespace

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    // Uses the shared path at the system icon metrics, so repeated calls with the same module and
    // name return one handle.
    return SharedIcon(instance, name, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
}

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
    krd::ArgbImage image;
    if (!krd::LoadBitmapResourceImage(instance, name, image))
        return nullptr;
    return krd::CreateBitmapFromImage(image);
}

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    const bool fromFile = (flags & LR_LOADFROMFILE) != 0;
    krd::ArgbImage image;
    if (type == IMAGE_BITMAP) {
        if (!(fromFile ? BitmapFromFile(name, image)
                       : krd::LoadBitmapResourceImage(instance, name, image)) ||
            !FitTo(image, cx, cy))
            return nullptr;
        return krd::CreateBitmapFromImage(image);
    }
    if (type != IMAGE_ICON) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Zero sides are filled from the system metrics under LR_DEFAULTSIZE, or for a resource load
    // with both sides zero. A file load without the flag keeps its zeros, so IconFromFile falls
    // back to the first entry's size.
    if ((flags & LR_DEFAULTSIZE) || (!fromFile && cx == 0 && cy == 0)) {
        cx = cx ? cx : GetSystemMetrics(SM_CXICON);
        cy = cy ? cy : GetSystemMetrics(SM_CYICON);
    }
    if (fromFile)
        return IconFromFile(name, cx, cy, image) ? InsertIcon(std::move(image), false) : nullptr;
    if (flags & LR_SHARED)
        return SharedIcon(instance, name, cx, cy);
    if (!instance && IS_INTRESOURCE(name)) {
        if (!StockIconImage(reinterpret_cast<std::uintptr_t>(name), cx, image)) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        return InsertIcon(std::move(image), false);
    }
    return IconFromGroup(instance, name, cx, cy, image) ? InsertIcon(std::move(image), false)
                                                        : nullptr;
}
