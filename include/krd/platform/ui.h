// ui.h: the port layer's window station: windows, dialogs, message queues, timers, modal loops,
// messages between programs, painting and the picture of a window, the presenter that shows
// message boxes and cursors, menus and accelerators, device contexts, drawing objects, fonts and
// images, the controls and the looks they are drawn in.
#pragma once

#include <krd/platform/ui/Accelerators.h>
#include <krd/platform/ui/CDC.h>
#include <krd/platform/ui/CGdiObject.h>
#include <krd/platform/ui/ControlMessages.h>
#include <krd/platform/ui/Controls.h>
#include <krd/platform/ui/Cursor.h>
#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/Dialogs.h>
#include <krd/platform/ui/Display.h>
#include <krd/platform/ui/FatalAppExit.h>
#include <krd/platform/ui/FileDialog.h>
#include <krd/platform/ui/Fonts.h>
#include <krd/platform/ui/GdiObjects.h>
#include <krd/platform/ui/GdiPlus.h>
#include <krd/platform/ui/GdiPlusImage.h>
#include <krd/platform/ui/GdiPlusStartup.h>
#include <krd/platform/ui/GdiPlusTypes.h>
#include <krd/platform/ui/GdiTypes.h>
#include <krd/platform/ui/Hooks.h>
#include <krd/platform/ui/Icons.h>
#include <krd/platform/ui/KeyState.h>
#include <krd/platform/ui/LookRenderer.h>
#include <krd/platform/ui/LookScheme.h>
#include <krd/platform/ui/Menus.h>
#include <krd/platform/ui/MessageBox.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/ModalLoop.h>
#include <krd/platform/ui/MouseInput.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/PopupMenus.h>
#include <krd/platform/ui/Presenter.h>
#include <krd/platform/ui/PrintDialog.h>
#include <krd/platform/ui/RegisteredMessages.h>
#include <krd/platform/ui/WinUser.h>
#include <krd/platform/ui/Window.h>
#include <krd/platform/ui/WindowRender.h>
