// CGlobaleBezeichner.cpp: the values of the library's global names.
#include <krd/core/CGlobaleBezeichner.h>
#include <krd/platform/base/detail/InitOrder.h>

KRD_EXPORTED_OBJECT CString CGlobaleBezeichner::m_strUrlKorvalis = "www.korvalis.de";
