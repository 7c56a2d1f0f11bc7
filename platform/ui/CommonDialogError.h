// CommonDialogError.h: the reason of the last failed common dialog of the thread, which
// CommDlgExtendedError reports.
#pragma once

#include <krd/platform/base/WinTypes.h>

namespace krd {

void SetCommonDialogError(DWORD error);

} // namespace krd
