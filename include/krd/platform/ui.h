// ui.h: the port layer's window station side: device contexts, drawing objects, fonts, images,
// and message boxes with the presenter that shows them.
#pragma once

#include <krd/platform/ui/CDC.h>
#include <krd/platform/ui/CGdiObject.h>
#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/Fonts.h>
#include <krd/platform/ui/GdiObjects.h>
#include <krd/platform/ui/GdiPlus.h>
#include <krd/platform/ui/GdiTypes.h>
#include <krd/platform/ui/MessageBox.h>
#include <krd/platform/ui/Presenter.h>
