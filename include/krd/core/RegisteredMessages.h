// RegisteredMessages.h: the window messages the family's programs register under fixed names,
// and the constants that give them their meaning.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

// Message ids, registered when the library is loaded, before any code of the program runs;
// every program and every module of the family gets the same id for the same name. An id
// stays 0 when its registration failed.

/// "KR WM_PREPARE_FOR_CLOSE_FRAME": sent to all descendants of an MDI child frame about to close.
KRD_API extern unsigned int WM_PREPARE_FOR_CLOSE_FRAME;
/// "KR_WM_GETCURRENTPAGECOUNT_FORPREVIEW": lParam points to the int that receives the page
/// count; valid only when the reply is WM_GETCURRENTPAGECOUNT_FORPREVIEW_RESULTOK.
KRD_API extern unsigned int WM_GETCURRENTPAGECOUNT_FORPREVIEW;
/// "KR Server Message IstServer": the main frame answers with IstServerMagic.
KRD_API extern unsigned int WM_SERVER_ISTSERVER;
/// "KR Server Message SoftOff": ends the program without questions; the reply is
/// IstServerMagic, or -2 when a document refused to be saved.
KRD_API extern unsigned int WM_SERVER_SOFTOFF;
/// "WM_ZUVAzuz_OnChangeActiveTab": a reply of ..._Result_CannotChange refuses the tab change.
KRD_API extern unsigned int WM_ZUVAzuzBaseOutlookBar_OnChangeActiveTab;
/// "KR ProgrammAenderung": does a program change of the kind in wParam need a restart?
KRD_API extern unsigned int WM_GLOBAL_PROGRAMMUEBERWACHUNG;
/// "KR ProgrammAenderung ProgrammBeenden": end the program for the change in wParam.
KRD_API extern unsigned int WM_GLOBAL_PROGRAMMUEBERWACHUNG_PROGRAMMBEENDEN;
/// "WM_KR_AFTER_DOCTEMPLATE_OPENDOCUMENTFILE_COMPLETE": a document has been opened.
KRD_API extern unsigned int WM_KR_AFTER_DOCTEMPLATE_OPENDOCUMENTFILE_COMPLETE;
/// "KRDLanguageChanged": for the programs to announce a change of the interface language.
KRD_API extern unsigned int WM_LANGUAGECHANGED;
/// "KR after activation frame" and "KR after deactivation frame": an MDI child frame has
/// become, or stopped being, the active tab.
KRD_API extern unsigned int WM_KR_AFTERACTIVATIONFRAME;
KRD_API extern unsigned int WM_KR_AFTERDEACTIVATIONFRAME;
/// "KR MainFrame After Restore" (the variable's name lacks the F): lParam is the child frame.
KRD_API extern unsigned int WM_MAINRAME_AFTERRESTORE;

// Constants of the messages. Windows' long is 32 bits wide, and so are these.
KRD_API extern const unsigned int WM_GETCURRENTPAGECOUNT_FORPREVIEW_RESULTOK;          // 0xAF5612CD
KRD_API extern const LONG WM_ZUVAzuzBaseOutlookBar_OnChangeActiveTab_Result_CanChange; // 0
KRD_API extern const LONG
    WM_ZUVAzuzBaseOutlookBar_OnChangeActiveTab_Result_CannotChange; // 0x123456

/// What the main frame answers to WM_SERVER_ISTSERVER; a program may store one of the
/// IstServerMagic_ values in it. Starts as IstServerMagic_KRServer.
KRD_API extern LONG IstServerMagic;
KRD_API extern const LONG IstServerMagic_KRServer;    // 0x21072
KRD_API extern const LONG IstServerMagic_KRWebServer; // 0x151172
KRD_API extern const LONG IstServerMagic_KRMonitor;   // 0x612354

/// Identify three programs of the family to each other.
KRD_API extern const ULONG nMagicValue_IstKalendrin;   // 0x12435600
KRD_API extern const ULONG nMagicValue_IstVelmar;      // 0x12435601
KRD_API extern const ULONG nMagicValue_IstKRSoftPhone; // 0x12435602
