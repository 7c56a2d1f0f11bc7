// Icons.h: icons (from resources, .ico files and bitmaps), drawing them, taking them apart and
// copying them, and bitmaps loaded from resources and .bmp files.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/GdiTypes.h>

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
typedef ICONINFO* PICONINFO;

// The stock icons, loaded with a null instance.
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_HAND MAKEINTRESOURCEA(32513)
#define IDI_QUESTION MAKEINTRESOURCEA(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEA(32515)
#define IDI_ASTERISK MAKEINTRESOURCEA(32516)
#define IDI_WINLOGO MAKEINTRESOURCEA(32517)
#define IDI_SHIELD MAKEINTRESOURCEA(32518)
#define IDI_ERROR IDI_HAND
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_INFORMATION IDI_ASTERISK

// LoadImageA and CopyImage.
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x0000u
#define LR_MONOCHROME 0x0001u
#define LR_COPYRETURNORG 0x0004u
#define LR_COPYDELETEORG 0x0008u
#define LR_LOADFROMFILE 0x0010u
#define LR_LOADTRANSPARENT 0x0020u
#define LR_DEFAULTSIZE 0x0040u
#define LR_CREATEDIBSECTION 0x2000u
#define LR_SHARED 0x8000u

// DrawIconEx.
#define DI_MASK 0x0001u
#define DI_IMAGE 0x0002u
#define DI_NORMAL 0x0003u
#define DI_COMPAT 0x0004u
#define DI_DEFAULTSIZE 0x0008u

/// The icon of the module's icon group (RT_GROUP_ICON) in the size of SM_CXICON, or a stock icon
/// for a null instance and an IDI_ name. Loaded icons are shared: DestroyIcon leaves them.
/// Null with the resource functions' last error, or ERROR_INVALID_DATA for damaged data.
KRD_API HICON LoadIconA(HINSTANCE instance, LPCSTR name);
#define LoadIcon LoadIconA

/// An icon (IMAGE_ICON) or bitmap (IMAGE_BITMAP) from the module's resources or, with
/// LR_LOADFROMFILE, from the .ico or .bmp file that name gives. Of an icon group or file the
/// image nearest to cx x cy is taken (0 with LR_DEFAULTSIZE or for a resource: SM_CXICON, for
/// a file: the first image's size) and scaled when its size differs. Null with
/// ERROR_FILE_NOT_FOUND, the resource functions' errors, ERROR_INVALID_DATA for a damaged file
/// or ERROR_INVALID_PARAMETER for another type.
KRD_API HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);

/// The bitmap resource of the module as a bitmap of its colour depth; null as LoadImageA.
KRD_API HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);

/// Draws the icon alpha-blended at (x, y) in cx x cy (0: its own size, or SM_CXICON with
/// DI_DEFAULTSIZE), first filling that rectangle with the brush when one is given. DI_MASK
/// alone draws the mask (black where the icon is opaque, white elsewhere).
KRD_API BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step,
                        HBRUSH background, UINT flags);
KRD_API BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

/// The icon's mask (1 bit: black where opaque) and colour (32 bits, with its alpha) bitmaps;
/// the caller deletes both.
KRD_API BOOL GetIconInfo(HICON icon, PICONINFO info);
/// An icon from a mask and a colour bitmap. A colour bitmap with an alpha channel keeps it;
/// without one the mask decides (white: transparent). A mask alone (no colour bitmap) is
/// twice as tall, the AND half over the XOR half.
KRD_API HICON CreateIconIndirect(PICONINFO info);
/// A new icon with the same pictures; the caller destroys it.
KRD_API HICON CopyIcon(HICON icon);
/// The same as CopyIcon; the instance is not used.
KRD_API HICON DuplicateIcon(HINSTANCE instance, HICON icon);
/// A copy of a bitmap or icon, scaled to cx x cy when they are not 0. LR_COPYDELETEORG destroys
/// the original.
KRD_API HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags);
/// Frees an icon; a shared (loaded) icon stays and gives TRUE.
KRD_API BOOL DestroyIcon(HICON icon);
