// GdiPlus.h: the image layer: types, start-up and images.
#pragma once

#include <krd/platform/ui/GdiPlusImage.h>
#include <krd/platform/ui/GdiPlusStartup.h>
#include <krd/platform/ui/GdiPlusTypes.h>
