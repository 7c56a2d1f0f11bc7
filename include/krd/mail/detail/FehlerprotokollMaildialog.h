// FehlerprotokollMaildialog.h: the mail dialog as the sender of error protocols; installed by
// the library's start-up, so that a protocol is offered by mail wherever it is written.
#pragma once

#include <krd/diagnostics/FehlerprotokollMail.h>

namespace krd {

/// Shows the mail dialog (without parent) with the protocol's mail; its result is not used.
void ZeigeFehlerprotokollMaildialog(const FehlerprotokollMail& mail);

} // namespace krd
