// system.h: the port layer's system services: files and folders, file search, the framework's
// file classes, the registry and INI files.
#pragma once

#include <krd/platform/system/CFile.h>
#include <krd/platform/system/CStdioFile.h>
#include <krd/platform/system/FileFind.h>
#include <krd/platform/system/FileHandles.h>
#include <krd/platform/system/FileSystem.h>
#include <krd/platform/system/PrivateProfile.h>
#include <krd/platform/system/Registry.h>
#include <krd/platform/system/ThreadIds.h>
