// resources.h: languages and resources: resource managers and language modules, the language
// choice and the library's message texts.
#pragma once

#include <krd/resources/CResourceHandler.h>
#include <krd/resources/CResourceManager.h>
#include <krd/resources/MessageTexts.h>
#include <krd/resources/Sprachen.h>
