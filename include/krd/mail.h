// mail.h: XML and mail: the XML element handle and the mail request with its items.
#pragma once

#include <krd/mail/CXMLElemBase.h>
