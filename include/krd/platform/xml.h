// xml.h: the port layer's document object model (documents, nodes, variants).
#pragma once

#include <krd/platform/xml/COleVariant.h>
#include <krd/platform/xml/XmlDom.h>
