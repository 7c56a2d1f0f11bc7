// ui.h: the port layer's window station: windows, message queues, timers, modal loops, messages
// between programs, painting and the picture of a window, and the presenter that shows message
// boxes and cursors.
#pragma once

#include <krd/platform/ui/MessageBox.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/ModalLoop.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/Presenter.h>
#include <krd/platform/ui/RegisteredMessages.h>
#include <krd/platform/ui/WinUser.h>
#include <krd/platform/ui/Window.h>
#include <krd/platform/ui/WindowRender.h>
