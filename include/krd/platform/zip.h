// zip.h: the port layer's zip archives: archive, entry header, memory file, exception.
#pragma once

#include <krd/platform/zip/CZipAbstractFile.h>
#include <krd/platform/zip/CZipArchive.h>
#include <krd/platform/zip/CZipException.h>
#include <krd/platform/zip/CZipFileHeader.h>
#include <krd/platform/zip/CZipMemFile.h>
