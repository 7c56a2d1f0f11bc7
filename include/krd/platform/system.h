// system.h: the port layer's system services: files and folders, file search, the
// framework's file classes, the current folder, shell folders, temporary files, drives,
// system information, modules and their resources, the registry, INI files, global memory
// blocks, memory streams, MulDiv and the ids of processes and threads.
#pragma once

#include <krd/platform/system/CFile.h>
#include <krd/platform/system/CStdioFile.h>
#include <krd/platform/system/ComInit.h>
#include <krd/platform/system/ComStream.h>
#include <krd/platform/system/CurrentDirectory.h>
#include <krd/platform/system/Drives.h>
#include <krd/platform/system/ExceptionFilter.h>
#include <krd/platform/system/FileFind.h>
#include <krd/platform/system/FileHandles.h>
#include <krd/platform/system/FileSystem.h>
#include <krd/platform/system/GlobalMemory.h>
#include <krd/platform/system/MiniDump.h>
#include <krd/platform/system/Modules.h>
#include <krd/platform/system/MulDiv.h>
#include <krd/platform/system/PrivateProfile.h>
#include <krd/platform/system/Processes.h>
#include <krd/platform/system/Registry.h>
#include <krd/platform/system/Resources.h>
#include <krd/platform/system/ShellFolders.h>
#include <krd/platform/system/SystemInfo.h>
#include <krd/platform/system/TempFiles.h>
#include <krd/platform/system/ThreadIds.h>
#include <krd/platform/system/Threads.h>
