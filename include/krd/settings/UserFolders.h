// UserFolders.h: the user's shell folders, their configured alternatives below the company
// key, and the per-user settings folder of the maker.
#pragma once

#include <krd/platform/base.h>

/// The folder of a shell folder id (CSIDL_...) with a trailing "\", or the empty text when the
/// system has no such folder. For the personal folder (5) a configured alternative folder
/// wins. With CSIDL_FLAG_CREATE added to the id, a missing shell folder is created.
KRD_API CString GetSpecialFolder(int folderId);
/// The burn folder (59); empty on this system.
KRD_API CString GetSpecialFolder_BurnArea();
/// The desktop folder (16); the Windows folder + "\Desktop\" when there is none.
KRD_API CString GetSpecialFolder_Desktop();
/// The personal documents folder (5) or its configured alternative; empty when neither.
KRD_API CString Help_GetSpecialFolder_Privat();
/// Help_GetSpecialFolder_Privat, or the Windows folder + "\" when it is empty.
KRD_API CString GetSpecialFolder_Privat();

/// The personal folder + company + "\", both created when missing; the Windows folder + "\"
/// when there is no personal folder and none can be made.
KRD_API CString Help_GetLokalStammdatenPfad(CString company);
/// Help_GetLokalStammdatenPfad(company) + fileName (note the order of the arguments).
KRD_API CString Help_GetLokalStammdatenName(CString fileName, CString company);

/// The folder configured to replace the personal documents folder (value "EigeneDateien" of
/// the key "Konfiguration" below the company key) with a trailing "\", or empty. Read once per
/// process; a missing value is created empty.
KRD_API CString GetAlternativenEigenenDateienOrdner();
/// The configured data folder of the main program (value "Daten_Velmar"), as above.
KRD_API CString GetAlternativenDatenPfad_Velmar();
/// The configured data folder of the sibling program (value "Daten_Ostrand"), as above.
KRD_API CString GetAlternativenDatenPfad_Ostrand();
