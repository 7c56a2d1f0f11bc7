// core.h: the framework core: owning arrays, callback lists, the global names, the library's
// start-up and its registered messages.
#pragma once

#include <krd/core/CDTemplateArray.h>
#include <krd/core/CGlobaleBezeichner.h>
#include <krd/core/CallbackArrays.h>
#include <krd/core/LibraryStartup.h>
#include <krd/core/RegisteredMessages.h>
