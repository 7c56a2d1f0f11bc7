// archive.h: archives: bzip2 decompression and the zip archive wrapper.
#pragma once

#include <krd/archive/CZipArchiveMantel.h>
#include <krd/archive/DecompressBzip2.h>
