// core.h: the framework core: owning arrays and callback lists.
#pragma once

#include <krd/core/CDTemplateArray.h>
#include <krd/core/CallbackArrays.h>
