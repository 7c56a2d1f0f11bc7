// panes.h: panes, dialogs and controls: the file dialogs and the modal dialog in a thread of
// its own.
#pragma once

#include <krd/panes/CBaseFileDialog.h>
#include <krd/panes/CDlgModalToModeless.h>
#include <krd/panes/CMultiSelectFileDialog.h>
