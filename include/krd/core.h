// core.h: the framework core: owning arrays, callback lists, the global names, the library's
// start-up, its registered messages and the guard around loading further modules.
#pragma once

#include <krd/core/CDTemplateArray.h>
#include <krd/core/CGlobaleBezeichner.h>
#include <krd/core/CTrenneNeueMFCExtensionsNachLoadLibrary.h>
#include <krd/core/CallbackArrays.h>
#include <krd/core/LibraryStartup.h>
#include <krd/core/RegisteredMessages.h>
