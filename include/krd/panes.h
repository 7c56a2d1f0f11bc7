// panes.h: panes, dialogs and controls: the file dialogs, the modal dialog in a thread of its
// own and the program's status bar.
#pragma once

#include <krd/panes/CBaseFileDialog.h>
#include <krd/panes/CDlgModalToModeless.h>
#include <krd/panes/CMainStatusBar.h>
#include <krd/panes/CMultiSelectFileDialog.h>
