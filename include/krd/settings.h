// settings.h: settings and environment: texts, paths, registry and INI files.
#pragma once

#include <krd/settings/CompanyRegistry.h>
#include <krd/settings/InifileWrapper.h>
#include <krd/settings/ProgrammEinstellung.h>
#include <krd/settings/RegistryReaders.h>
#include <krd/settings/TextUtilities.h>
