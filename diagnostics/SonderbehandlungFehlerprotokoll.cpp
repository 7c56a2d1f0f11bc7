// SonderbehandlungFehlerprotokoll.cpp: the routing of the error-protocol menu's commands to the
// program's actions.
#include <krd/diagnostics/SonderbehandlungFehlerprotokoll.h>

// Plain pointers with a constant initialiser: set before any constructor of the program runs.
void (*pOnSendeFehlerprotokoll)() = nullptr;
void (*pOnLoescheFehlerprotokoll)() = nullptr;
void (*pOnSendeDateiAnKR)() = nullptr;
void (*pOnFehlerprotokollIniFiles)() = nullptr;
void (*pOnCommonPDFOptions)() = nullptr;
void (*pOnCommonSonstigeDateienOptions)() = nullptr;
void (*pOnUpdateCommonSonstigeDateienOptions)(CCmdUI*) = nullptr;
void (*pOnShowInifileFehlerMeldungenBeiBedarf)() = nullptr;

namespace {

/// The action of one of the commands with a plain action, or null for other ids.
void (**ActionOf(unsigned int id))() {
    switch (id) {
    case ID_KRD_FEHLERPROTOKOLL_SENDEN:
        return &pOnSendeFehlerprotokoll;
    case ID_KRD_FEHLERPROTOKOLL_LOESCHEN:
        return &pOnLoescheFehlerprotokoll;
    case ID_KRD_DATEI_AN_KR_SENDEN:
        return &pOnSendeDateiAnKR;
    case ID_KRD_ZUGRIFF_INI_DATEIEN:
        return &pOnFehlerprotokollIniFiles;
    case ID_KRD_PDF_EXPORTOPTIONEN:
        return &pOnCommonPDFOptions;
    case ID_KRD_SONSTIGE_DATEIEN_IMPORTOPTIONEN:
        return &pOnCommonSonstigeDateienOptions;
    default:
        return nullptr;
    }
}

void UpdateState(unsigned int id, CCmdUI* cmdUI) {
    if (cmdUI == nullptr)
        return;
    if (id == ID_KRD_SONSTIGE_DATEIEN_IMPORTOPTIONEN) {
        if (pOnUpdateCommonSonstigeDateienOptions != nullptr &&
            pOnCommonSonstigeDateienOptions != nullptr)
            pOnUpdateCommonSonstigeDateienOptions(cmdUI);
        else
            cmdUI->Enable(FALSE);
        return;
    }
    cmdUI->Enable(*ActionOf(id) != nullptr);
}

} // namespace

int SonderbehandlungFehlerprotokoll(unsigned int id, int code, void* extra, AFX_CMDHANDLERINFO*) {
    void (**action)() = ActionOf(id);
    if (action == nullptr)
        return 0;
    if (code == static_cast<int>(CN_UPDATE_COMMAND_UI))
        UpdateState(id, static_cast<CCmdUI*>(extra));
    else if (code == CN_COMMAND && *action != nullptr)
        (*action)();
    return 1;
}
