// CBitmapLoading.cpp: CBitmap's loading of bitmap resources, which searches the framework's
// resource chain and so lives with the framework.
#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/system/Resources.h>
#include <krd/platform/ui/CGdiObject.h>
#include <krd/platform/ui/Icons.h>

BOOL CBitmap::LoadBitmap(LPCSTR resourceName) {
    return Attach(::LoadBitmapA(AfxFindResourceHandle(resourceName, RT_BITMAP), resourceName));
}

BOOL CBitmap::LoadBitmap(UINT resourceId) {
    return LoadBitmap(MAKEINTRESOURCEA(resourceId));
}
