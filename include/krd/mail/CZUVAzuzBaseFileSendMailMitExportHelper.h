// CZUVAzuzBaseFileSendMailMitExportHelper.h: a document's own send-mail action.
#pragma once

#include <krd/platform/base/CObject.h>

/// A document class returns such an object to send itself in its own way (an export, say).
class KRD_API CZUVAzuzBaseFileSendMailMitExportHelper : public CObject {
    DECLARE_DYNAMIC(CZUVAzuzBaseFileSendMailMitExportHelper)
public:
    /// Sends; the base does nothing and returns 0.
    virtual int OnFileSendMail() { return 0; }
};
