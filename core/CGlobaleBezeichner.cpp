// CGlobaleBezeichner.cpp: the values of the library's global names.
#include <krd/core/CGlobaleBezeichner.h>

CString CGlobaleBezeichner::m_strUrlKorvalis = "www.korvalis.de";
