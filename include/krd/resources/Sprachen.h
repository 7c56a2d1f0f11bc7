// Sprachen.h: the user-interface language: the program and language folders, the language list
// stored in "Current.ini", the switch at run time and the numeric locale of the language.
#pragma once

#include <krd/platform/base.h>

/// Program folder: drive and folder of the library's module file, with "\" at the end.
KRD_API extern CString CurrentPfad;
/// CurrentPfad + "System\Lang\".
KRD_API extern CString CurrentLangPfad;
/// The language base folder, the same as CurrentLangPfad.
KRD_API extern CString BasisPfad;
/// The language list: empty for German, else the chosen language first.
KRD_API extern CStringArray Sprachen;
/// The current language ("German" for the base language).
KRD_API extern CString CurrentSprache;
/// Full path of the current language's flag picture "flagge.bmp".
KRD_API extern CString CurrentFlagge;
/// The message of the last failed numeric-locale change; empty after a successful one.
KRD_API extern CString m_LetzteFehlermeldungSetNumericLocale;

/// Sets the folders from the module's file (the library passes its own) and reads the list.
KRD_API void InitSprachen(HINSTANCE module);
/// Reads Sprachen from BasisPfad + "Current.ini", section "S".
KRD_API void LeseSprachen();
/// Writes Sprachen to BasisPfad + "Current.ini", section "S".
KRD_API void SchreibeSprachen();
/// Switches to the language: flag, current language, numeric locale, the modules of every
/// resource manager, and the stored list ("German" stores the empty list). The flag folder
/// ends with "\".
KRD_API void NeueSprache(CString flagFolder, CString language);

/// The locale name for the language: the first line of the language's "locale.txt" next to
/// the program's executable, else the built-in name ("german" de_DE, "english" en_US, ...),
/// else the empty text.
KRD_API CString GetLocaleNameFuerSprache(const CString& language);
/// Sets the numeric locale of the C run time for the language; a locale the run time does not
/// know leaves it as it is and sets m_LetzteFehlermeldungSetNumericLocale.
KRD_API void SetNumericLocale(const CString& language);
