// settings.h: settings and environment: texts, paths, folders, temporary files, the safe
// replace of saved files, drives, registry values and keys, program settings and INI files.
#pragma once

#include <krd/settings/CDriveInformation.h>
#include <krd/settings/CRestoreCWD.h>
#include <krd/settings/CSafeKey.h>
#include <krd/settings/CompanyRegistry.h>
#include <krd/settings/InifileWrapper.h>
#include <krd/settings/PathTexts.h>
#include <krd/settings/ProgrammEinstellung.h>
#include <krd/settings/RegistryReaders.h>
#include <krd/settings/SafeReplace.h>
#include <krd/settings/TempFileName.h>
#include <krd/settings/TextUtilities.h>
#include <krd/settings/UserFolders.h>
