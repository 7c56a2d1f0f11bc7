// mail.h: XML and mail: the XML element handle and the mail request with its items.
#pragma once

#include <krd/mail/CBase64TextHelper.h>
#include <krd/mail/CSendMailItem.h>
#include <krd/mail/CSendMailItem_Base.h>
#include <krd/mail/CSendMailItem_ItemArray.h>
#include <krd/mail/CSendMailItem_MultiItem.h>
#include <krd/mail/CXMLElemBase.h>
