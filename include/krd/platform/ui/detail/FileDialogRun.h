// FileDialogRun.h: the open and save dialogs with the check boxes that the framework's file
// dialog adds to them.
#pragma once

#include <krd/platform/ui/FileDialog.h>
#include <krd/platform/ui/Presenter.h>

#include <vector>

namespace krd {

/// GetOpenFileNameA (open) or GetSaveFileNameA with the check boxes shown in the dialog; their
/// ticks come back as the person left them, also when the dialog was cancelled.
BOOL RunFileDialogA(OPENFILENAMEA& block, bool open,
                    std::vector<FileDialogCheckButton>& checkButtons);

} // namespace krd
