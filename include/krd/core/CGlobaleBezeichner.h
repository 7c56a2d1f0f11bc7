// CGlobaleBezeichner.h: the library's global names, such as the maker's web address.
#pragma once

#include <krd/platform/base/CString.h>
#include <krd/platform/base/KrdApi.h>

/// Names the whole family shares.
class KRD_API CGlobaleBezeichner {
public:
    /// The maker's web address, e.g. in the comment at the head of the XML files written.
    static CString m_strUrlKorvalis;
};
