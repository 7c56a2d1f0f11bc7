// resources.h: languages and resources: resource managers and language modules, the language
// choice, the library's message texts and the guard around loading further modules.
#pragma once

#include <krd/resources/CResourceHandler.h>
#include <krd/resources/CResourceManager.h>
#include <krd/resources/CTrenneNeueMFCExtensionsNachLoadLibrary.h>
#include <krd/resources/MessageTexts.h>
#include <krd/resources/Sprachen.h>
