// system.h: the port layer's system services: files, paths, drives, registry and INI files.
#pragma once

#include <krd/platform/system/Registry.h>
#include <krd/platform/system/ThreadIds.h>
