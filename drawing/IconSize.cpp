// IconSize.cpp: the size of an icon from its mask bitmap.
#include <krd/drawing/IconSize.h>

#include <krd/platform/ui/GdiObjects.h>
#include <krd/platform/ui/Icons.h>

CSize GetIconSize(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return CSize(0, 0);
    BITMAP mask{};
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return CSize(mask.bmWidth, mask.bmHeight);
}
