// RegisteredMessages.cpp: the window messages the family's programs register under fixed names,
// and the constants that give them their meaning.
#include <krd/core/RegisteredMessages.h>

#include <krd/platform/ui/RegisteredMessages.h>

#include <krd/core/detail/InternalMessages.h>

// Zero until the library's start-up registers them, before its entry notification runs, so
// that the ids are there for all code of the library and of the programs. The names are those
// the other programs of the family register, letter for letter.
constinit unsigned int WM_PREPARE_FOR_CLOSE_FRAME = 0;
// Each of these ids stays 0 if RegisterWindowMessageA fails, because a failed registration returns
// 0.
constinit unsigned int WM_GETCURRENTPAGECOUNT_FORPREVIEW = 0;
constinit unsigned int krd::WM_DOCVIEW_UITHREAD_DOACTION = 0;
constinit unsigned int krd::WM_GRIDCTRL_STARTEDITFIRSTITEM = 0;
constinit unsigned int krd::WM_RESET_ALLE_COMBOBOXEN = 0;
constinit unsigned int WM_SERVER_ISTSERVER = 0;
constinit unsigned int WM_SERVER_SOFTOFF = 0;
constinit unsigned int WM_ZUVAzuzBaseOutlookBar_OnChangeActiveTab = 0;
constinit unsigned int krd::WM_STARTE_MAIL_PRG = 0;
constinit unsigned int WM_GLOBAL_PROGRAMMUEBERWACHUNG = 0;
constinit unsigned int WM_GLOBAL_PROGRAMMUEBERWACHUNG_PROGRAMMBEENDEN = 0;
constinit unsigned int WM_KR_AFTER_DOCTEMPLATE_OPENDOCUMENTFILE_COMPLETE = 0;
constinit unsigned int WM_LANGUAGECHANGED = 0;
constinit unsigned int WM_KR_AFTERACTIVATIONFRAME = 0;
constinit unsigned int WM_KR_AFTERDEACTIVATIONFRAME = 0;
constinit unsigned int WM_MAINRAME_AFTERRESTORE = 0;

// The same name gives the same id in every process of the session, which is how these variables
// agree with the other programs. Calling this again stores the same values again.
void krd::RegisterLibraryMessages() {
    WM_PREPARE_FOR_CLOSE_FRAME = RegisterWindowMessageA("KR WM_PREPARE_FOR_CLOSE_FRAME");
    WM_GETCURRENTPAGECOUNT_FORPREVIEW =
        RegisterWindowMessageA("KR_WM_GETCURRENTPAGECOUNT_FORPREVIEW");
    // Some ids are defined in namespace krd and others at global scope, so each assignment has to
    // use the qualification of its declaration.
    krd::WM_DOCVIEW_UITHREAD_DOACTION = RegisterWindowMessageA("CMFCDocViewUIThread DoAction");
    krd::WM_GRIDCTRL_STARTEDITFIRSTITEM =
        RegisterWindowMessageA("KR WM_KR_GRIDCTRL_STARTEDITFIRSTITEM");
    krd::WM_RESET_ALLE_COMBOBOXEN = RegisterWindowMessageA("KR OnResetAlleComboBoxen");
    WM_SERVER_ISTSERVER = RegisterWindowMessageA("KR Server Message IstServer");
    WM_SERVER_SOFTOFF = RegisterWindowMessageA("KR Server Message SoftOff");
    WM_ZUVAzuzBaseOutlookBar_OnChangeActiveTab =
        RegisterWindowMessageA("WM_ZUVAzuz_OnChangeActiveTab");
    krd::WM_STARTE_MAIL_PRG = RegisterWindowMessageA("KR Starte Mail Prg");
    WM_GLOBAL_PROGRAMMUEBERWACHUNG = RegisterWindowMessageA("KR ProgrammAenderung");
    WM_GLOBAL_PROGRAMMUEBERWACHUNG_PROGRAMMBEENDEN =
        RegisterWindowMessageA("KR ProgrammAenderung ProgrammBeenden");
    WM_KR_AFTER_DOCTEMPLATE_OPENDOCUMENTFILE_COMPLETE =
        RegisterWindowMessageA("WM_KR_AFTER_DOCTEMPLATE_OPENDOCUMENTFILE_COMPLETE");
    WM_LANGUAGECHANGED = RegisterWindowMessageA("KRDLanguageChanged");
    WM_KR_AFTERACTIVATIONFRAME = RegisterWindowMessageA("KR after activation frame");
    WM_KR_AFTERDEACTIVATIONFRAME = RegisterWindowMessageA("KR after deactivation frame");
    WM_MAINRAME_AFTERRESTORE = RegisterWindowMessageA("KR MainFrame After Restore");
}

// The reply values for the registered messages are plain constants, so sender and receiver only
// agree when both are built with the same numbers.
const unsigned int WM_GETCURRENTPAGECOUNT_FORPREVIEW_RESULTOK = 0xAF5612CD;
// A reply of 0 permits the tab change. DefWindowProc also returns 0 for a registered message that
// no window handles, so a window without a handler never blocks the change.
const LONG WM_ZUVAzuzBaseOutlookBar_OnChangeActiveTab_Result_CanChange = 0;
const LONG WM_ZUVAzuzBaseOutlookBar_OnChangeActiveTab_Result_CannotChange = 0x123456;

// These are the values for the server query message. IstServerMagic is the only one that is not
// const; it holds IstServerMagic_KRServer until a program assigns another.
const LONG IstServerMagic_KRServer = 0x21072;
const LONG IstServerMagic_KRWebServer = 0x151172;
const LONG IstServerMagic_KRMonitor = 0x612354;
LONG IstServerMagic = IstServerMagic_KRServer;

const ULONG nMagicValue_IstKalendrin = 0x12435600;
const ULONG nMagicValue_IstVelmar = 0x12435601;
const ULONG nMagicValue_IstKRSoftPhone = 0x12435602;
