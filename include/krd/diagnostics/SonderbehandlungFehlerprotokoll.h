// SonderbehandlungFehlerprotokoll.h: the commands of the error-protocol menu: routed first by the
// library's frames to the functions the program sets.
#pragma once

#include <krd/platform/afx/CCmdTarget.h>

/// The commands of the library's menu "IDR_APP_SENDEFEHLERPROTOKOLL".
constexpr UINT ID_KRD_FEHLERPROTOKOLL_SENDEN = 65510;
constexpr UINT ID_KRD_FEHLERPROTOKOLL_LOESCHEN = 65511;
constexpr UINT ID_KRD_DATEI_AN_KR_SENDEN = 65514;
constexpr UINT ID_KRD_ZUGRIFF_INI_DATEIEN = 65515;
constexpr UINT ID_KRD_PDF_EXPORTOPTIONEN = 65516;
constexpr UINT ID_KRD_SONSTIGE_DATEIEN_IMPORTOPTIONEN = 40021;

// The program's actions behind the commands (null: the command is shown disabled).
KRD_API extern void (*pOnSendeFehlerprotokoll)();
KRD_API extern void (*pOnLoescheFehlerprotokoll)();
KRD_API extern void (*pOnSendeDateiAnKR)();
KRD_API extern void (*pOnFehlerprotokollIniFiles)();
KRD_API extern void (*pOnCommonPDFOptions)();
KRD_API extern void (*pOnCommonSonstigeDateienOptions)();
/// Decides the state of "Importoptionen..." when both it and the action are set.
KRD_API extern void (*pOnUpdateCommonSonstigeDateienOptions)(CCmdUI* cmdUI);
/// Called once by the application object before its message loop starts, to show pending INI
/// file error messages.
KRD_API extern void (*pOnShowInifileFehlerMeldungenBeiBedarf)();

/// The routing entry the library's frames call first in their OnCmdMsg: non-zero for the six
/// commands of the menu (whatever the code), after setting the state (CN_UPDATE_COMMAND_UI,
/// extra the CCmdUI*) or calling the action (CN_COMMAND); 0 for every other id.
KRD_API int SonderbehandlungFehlerprotokoll(unsigned int id, int code, void* extra,
                                            AFX_CMDHANDLERINFO* handlerInfo);
