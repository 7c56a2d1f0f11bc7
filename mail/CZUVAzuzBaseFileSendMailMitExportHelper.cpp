// CZUVAzuzBaseFileSendMailMitExportHelper.cpp: the run-time class of the send-mail helper.
#include <krd/mail/CZUVAzuzBaseFileSendMailMitExportHelper.h>

IMPLEMENT_DYNAMIC(CZUVAzuzBaseFileSendMailMitExportHelper, CObject)
