// CMailToHelperBase.cpp: the default mail-to helper and its getter.
#include <krd/mail/CMailToHelperBase.h>

namespace {

CMailToHelperBase& DefaultMailToHelper() {
    static CMailToHelperBase helper;
    return helper;
}

} // namespace

PGetMailToHelperBase pGetMailToHelperBase = DefaultMailToHelper;
