// system.h: the port layer's system services: files and folders, file search and the
// framework's file classes.
#pragma once

#include <krd/platform/system/CFile.h>
#include <krd/platform/system/CStdioFile.h>
#include <krd/platform/system/FileFind.h>
#include <krd/platform/system/FileHandles.h>
#include <krd/platform/system/FileSystem.h>
