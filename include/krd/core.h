// core.h: the framework core: owning arrays, callback lists and the global names.
#pragma once

#include <krd/core/CDTemplateArray.h>
#include <krd/core/CGlobaleBezeichner.h>
#include <krd/core/CallbackArrays.h>
