// MessageTexts.cpp: the library's user-visible texts in the chosen language. Every text is
// loaded when it is asked for, so that a language change applies to the next message.
#include <krd/resources/MessageTexts.h>

#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/ui/MessageBox.h>
#include <krd/resources/CResourceManager.h>
#include <krd/settings/TextUtilities.h>

namespace {

// The ids are string ids of the library's resources. The file ids are handed to
// CKRDFehlermeldungText objects by the accessors below.
enum TextId : int {
    kDateiOeffnenSchreiben = 2010,
    kDateiOeffnenLesen = 2011,
    kDateiOeffnenFalschesFormat = 2012,
    kDateiOeffnenTempDateiError = 2013,
    kDateiOeffnenReadOnly = 2014,
    kDateiOeffnenAllgemein = 2015,
    kTesteLeseSchreibrechte = 2016,
    kAbbrechen = 2017,
    kWarteSeit = 2018,
    kAufAbbruch = 2019,
    kDateiOeffnenLesenSchreiben = 2020,
    kFehlercode = 2021,
    kLetzteInternetAntwort = 2022,
    kWertZwischenMinUndMax = 2023,
    kBitteWertWaehlen = 2024,
};

CString Load(int id) {
    return ResourceManagerKRD.Load(id);
}

/// A box as the framework shows its messages: the program's name as caption.
int ShowBox(const CString& text, UINT icon) {
    // The MessageBoxA result is passed through, so the Do functions can return the user's answer.
    return MessageBoxA(nullptr, text, AfxGetAppName(), MB_OK | icon);
}

} // namespace

CString GetDialogTitleTesteLeseSchreibrechte() {
    return Load(kTesteLeseSchreibrechte);
}

CString GetDialogCancelButtonText() {
    return Load(kAbbrechen);
}

CString GetGlobalFortschrittDialogMitThreadVortextWartezeit_WarteSeit() {
    return Load(kWarteSeit);
}

CString GetGlobalFortschrittDialogMitThreadVortextWartezeit_AufAbbruch() {
    return Load(kAufAbbruch);
}

CString GetTextFehlercode() {
    return Load(kFehlercode);
}

CString GetTextLetzteInternetAntwort() {
    return Load(kLetzteInternetAntwort);
}

CString GetFehlermeldungPassendenWertEingeben_ZwischenMinUndMax(const CString& minimum,
                                                                const CString& maximum) {
    CString text;
    TextFormat(text, Load(kWertZwischenMinUndMax), 2, "%s", minimum.GetString(), "%s",
               maximum.GetString());
    return text;
}

void DoFehlermeldungPassendenWertEingeben_ZwischenMinUndMax(const CString& minimum,
                                                            const CString& maximum) {
    // The box shows exactly the text that the matching Get function returns.
    ShowBox(GetFehlermeldungPassendenWertEingeben_ZwischenMinUndMax(minimum, maximum),
            MB_ICONERROR);
}

CString GetFehlermeldungBitteWertWaehlen() {
    return Load(kBitteWertWaehlen);
}

void DoFehlermeldungBitteWertWaehlen() {
    ShowBox(GetFehlermeldungBitteWertWaehlen(), MB_ICONERROR);
}

IMPLEMENT_DYNAMIC(CKRDFehlermeldungText, CObject)

CString CKRDFehlermeldungText::GetFehlermeldungText_Datei(const CString& file) {
    CString text;
    // m_nResourceId is the id set when the object was constructed. The file name fills the loaded
    // pattern's single "%s".
    TextFormat(text, Load(static_cast<int>(m_nResourceId)), 1, "%s", file.GetString());
    return text;
}

int CKRDFehlermeldungText::DoFehlermeldung_Datei(const CString& file) {
    // The error and information variants differ only in the icon of the box.
    return DoFehlermeldung(GetFehlermeldungText_Datei(file));
}

int CKRDFehlermeldungText::DoInformation_Datei(const CString& file) {
    return DoInformation(GetFehlermeldungText_Datei(file));
}

int CKRDFehlermeldungText::DoFehlermeldung(const CString& text) {
    return ShowBox(text, MB_ICONERROR);
}

int CKRDFehlermeldungText::DoInformation(const CString& text) {
    return ShowBox(text, MB_ICONINFORMATION);
}

// Each accessor returns the same function-local object, built with its id on the first call. The
// object holds only the id, and its text is read anew on every Get call.
#define KRD_FEHLERMELDUNG_TEXT(function, id)                                                       \
    CKRDFehlermeldungText& function() {                                                            \
        static CKRDFehlermeldungText text(id);                                                     \
        return text;                                                                               \
    }

KRD_FEHLERMELDUNG_TEXT(GetFehlermeldungText_DateiOeffnenSchreiben, kDateiOeffnenSchreiben)
KRD_FEHLERMELDUNG_TEXT(GetFehlermeldungText_DateiOeffnenLesen, kDateiOeffnenLesen)
KRD_FEHLERMELDUNG_TEXT(GetFehlermeldungText_DateiOeffnenFalschesFormat, kDateiOeffnenFalschesFormat)
KRD_FEHLERMELDUNG_TEXT(GetFehlermeldungText_DateiOeffnenTempDateiError, kDateiOeffnenTempDateiError)
KRD_FEHLERMELDUNG_TEXT(GetFehlermeldungText_DateiOeffnenReadOnly, kDateiOeffnenReadOnly)
KRD_FEHLERMELDUNG_TEXT(GetFehlermeldungText_DateiOeffnenAllgemein, kDateiOeffnenAllgemein)
KRD_FEHLERMELDUNG_TEXT(GetFehlermeldungText_DateiOeffnenLesenSchreiben, kDateiOeffnenLesenSchreiben)

IMPLEMENT_DYNAMIC(CLazyText, CObject)
IMPLEMENT_DYNAMIC(CLazyPlainText, CLazyText)

std::shared_ptr<CLazyText> LazyPlainText(const CString& text) {
    // The plain text is wrapped in a shared CLazyPlainText, seen by callers as CLazyText.
    return std::make_shared<CLazyPlainText>(text);
}
