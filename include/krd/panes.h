// panes.h: panes, dialogs and controls: the modal dialog in a thread of its own.
#pragma once

#include <krd/panes/CDlgModalToModeless.h>
