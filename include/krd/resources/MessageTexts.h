// MessageTexts.h: the library's user-visible texts in the chosen language: file error messages,
// value prompts, captions of waiting dialogs, and texts produced only when shown.
#pragma once

#include <krd/platform/base.h>

#include <memory>

KRD_API CString GetDialogTitleTesteLeseSchreibrechte();
KRD_API CString GetDialogCancelButtonText();
KRD_API CString GetGlobalFortschrittDialogMitThreadVortextWartezeit_WarteSeit();
KRD_API CString GetGlobalFortschrittDialogMitThreadVortextWartezeit_AufAbbruch();
KRD_API CString GetTextFehlercode();
KRD_API CString GetTextLetzteInternetAntwort();
/// "Bitte geben Sie einen Wert zwischen <minimum> und <maximum> ein." in the chosen language.
KRD_API CString GetFehlermeldungPassendenWertEingeben_ZwischenMinUndMax(const CString& minimum,
                                                                        const CString& maximum);
/// Shows that text in a message box with the error icon.
KRD_API void DoFehlermeldungPassendenWertEingeben_ZwischenMinUndMax(const CString& minimum,
                                                                    const CString& maximum);
KRD_API CString GetFehlermeldungBitteWertWaehlen();
KRD_API void DoFehlermeldungBitteWertWaehlen();

/// A message about a file, by the id of its text with the placeholder %1% for the file.
class KRD_API CKRDFehlermeldungText : public CObject {
    DECLARE_DYNAMIC(CKRDFehlermeldungText)
public:
    explicit CKRDFehlermeldungText(unsigned int resourceId) : m_nResourceId(resourceId) {}

    CString GetFehlermeldungText_Datei(const CString& file);
    /// The text in a message box with the error icon; the box's result.
    int DoFehlermeldung_Datei(const CString& file);
    /// The text in a message box with the information icon; the box's result.
    int DoInformation_Datei(const CString& file);

private:
    int DoFehlermeldung(const CString& text);
    int DoInformation(const CString& text);

    unsigned int m_nResourceId;
};

KRD_API CKRDFehlermeldungText& GetFehlermeldungText_DateiOeffnenSchreiben();
KRD_API CKRDFehlermeldungText& GetFehlermeldungText_DateiOeffnenLesen();
KRD_API CKRDFehlermeldungText& GetFehlermeldungText_DateiOeffnenFalschesFormat();
KRD_API CKRDFehlermeldungText& GetFehlermeldungText_DateiOeffnenTempDateiError();
KRD_API CKRDFehlermeldungText& GetFehlermeldungText_DateiOeffnenReadOnly();
KRD_API CKRDFehlermeldungText& GetFehlermeldungText_DateiOeffnenAllgemein();
KRD_API CKRDFehlermeldungText& GetFehlermeldungText_DateiOeffnenLesenSchreiben();

/// A text whose value is produced when it is asked for.
class KRD_API CLazyText : public CObject {
    DECLARE_DYNAMIC(CLazyText)
public:
    virtual CString GetText() = 0;

protected:
    CLazyText() = default;
};

class KRD_API CLazyPlainText : public CLazyText {
    DECLARE_DYNAMIC(CLazyPlainText)
public:
    explicit CLazyPlainText(const CString& text) : m_strText(text) {}
    CString GetText() override { return m_strText; }

private:
    CString m_strText;
};

KRD_API std::shared_ptr<CLazyText> LazyPlainText(const CString& text);
