// IconSize.h: the size of an icon.
#pragma once

#include <krd/platform/base/AfxCoordinates.h>
#include <krd/platform/base/KrdApi.h>

/// The width and height of the icon's mask bitmap; 0 x 0 for a handle that is no icon.
KRD_API CSize GetIconSize(HICON icon);
