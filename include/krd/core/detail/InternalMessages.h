// InternalMessages.h: the registered messages the library uses among its own windows only.
#pragma once

namespace krd {

/// "CMFCDocViewUIThread DoAction": a document thread's message loop has started.
extern unsigned int WM_DOCVIEW_UITHREAD_DOACTION;
/// "KR WM_KR_GRIDCTRL_STARTEDITFIRSTITEM": the grid control starts editing its first item.
extern unsigned int WM_GRIDCTRL_STARTEDITFIRSTITEM;
/// "KR OnResetAlleComboBoxen": the main frame resets the combo boxes of its toolbars.
extern unsigned int WM_RESET_ALLE_COMBOBOXEN;
/// "KR Starte Mail Prg": the mail sender starts the mail program.
extern unsigned int WM_STARTE_MAIL_PRG;

/// Registers the library's messages (exported and internal) under their names; the library's
/// start-up calls it before the entry notification runs.
void RegisterLibraryMessages();

} // namespace krd
