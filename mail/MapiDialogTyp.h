// MapiDialogTyp.h: the dialog flags a new mail request asks the mail program for.
#pragma once

namespace krd::mail {

/// 12 (the send dialog, modeless) when the per-user setting "MAPI" / "Modeless" is 1, else 8
/// (the send dialog). The setting is read once per process.
int DefaultMapiDialogTyp();

} // namespace krd::mail
