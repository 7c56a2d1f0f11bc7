// ui.h: the port layer's window station as far as it is built: message boxes and the
// presenter that shows them.
#pragma once

#include <krd/platform/ui/MessageBox.h>
#include <krd/platform/ui/Presenter.h>
