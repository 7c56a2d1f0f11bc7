// CommonDialogError.cpp: the reason of the last failed common dialog (print, open, save) of
// the thread.
#include "CommonDialogError.h"

#include <krd/platform/ui/PrintDialog.h>

namespace {

thread_local DWORD tLastDialogError = 0;

} // namespace

namespace krd {

void SetCommonDialogError(DWORD error) {
    tLastDialogError = error;
}

} // namespace krd

DWORD CommDlgExtendedError() {
    return tLastDialogError;
}
