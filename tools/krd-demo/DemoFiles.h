// DemoFiles.h: small file helpers of the demo: text lines of a file and the Linux form of a
// path on the root drive.
#pragma once

#include <krd/platform/base.h>

/// The lines of a text file (CR LF read as one line end); false with the library's error text
/// when the file cannot be opened.
bool ReadTextLines(const CString& path, CStringArray& lines, CString& error);
/// The Linux path of a path on drive Z: (the Linux root), e.g. for the window renderer; the
/// empty text for a path on another drive.
CString LinuxPathOf(const CString& windowsPath);
