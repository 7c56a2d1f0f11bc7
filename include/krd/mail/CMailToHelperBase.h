// CMailToHelperBase.h: the hook through which a program chooses how recipients are addressed.
#pragma once

#include <krd/platform/base/KrdApi.h>

/// Asked by the mail dialog before the recipients are set: when m_bZuerstFragen is not 0,
/// DoDialog runs first (a program may ask the person there); then m_nAdressWahl is read: 1
/// shows the recipients by name only (AdresseInNamensfeld "no"), anything else with their
/// address in the name field.
class KRD_API CMailToHelperBase {
public:
    CMailToHelperBase() = default;
    CMailToHelperBase(const CMailToHelperBase&) = default;
    CMailToHelperBase& operator=(const CMailToHelperBase&) = default;
    virtual ~CMailToHelperBase() = default;

    virtual void DoDialog() {}

    int m_bZuerstFragen = 1;
    int m_nAdressWahl = 0;
};

/// The getter of the helper object; by default one process-wide object of the base class. A
/// program points it to its own getter.
using PGetMailToHelperBase = CMailToHelperBase& (*)();
KRD_API extern PGetMailToHelperBase pGetMailToHelperBase;
