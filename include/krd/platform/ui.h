// ui.h: the port layer's window station side: device contexts, drawing objects, fonts, images.
#pragma once

#include <krd/platform/ui/CDC.h>
#include <krd/platform/ui/CGdiObject.h>
#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/Fonts.h>
#include <krd/platform/ui/GdiObjects.h>
#include <krd/platform/ui/GdiPlus.h>
#include <krd/platform/ui/GdiTypes.h>
