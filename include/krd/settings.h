// settings.h: settings and environment: texts, paths, registry and INI files.
#pragma once

#include <krd/settings/TextUtilities.h>
