// mail.h: XML and mail: the XML element handle, the mail request with its items, and the mail
// dialog that sends it through a mail program.
#pragma once

#include <krd/mail/CBase64TextHelper.h>
#include <krd/mail/CDynaPDFSchnittstelleBase.h>
#include <krd/mail/CHtmlBodyHelper.h>
#include <krd/mail/CMailToHelperBase.h>
#include <krd/mail/CNewSendMail.h>
#include <krd/mail/CSendMailItem.h>
#include <krd/mail/CSendMailItem_Base.h>
#include <krd/mail/CSendMailItem_ItemArray.h>
#include <krd/mail/CSendMailItem_MultiItem.h>
#include <krd/mail/CXMLElemBase.h>
#include <krd/mail/CZUVAzuzBaseFileSendMailMitExportHelper.h>
