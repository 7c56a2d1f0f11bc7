// CStringArray.h: the ordered list of CString texts.
#pragma once

#include <krd/platform/base/CArray.h>
#include <krd/platform/base/CString.h>

/// Ordered list of texts; Add accepts a CString or a plain text.
class KRD_API CStringArray : public CArray<CString, const CString&> {};
