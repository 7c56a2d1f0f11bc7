// PdfMerge.h: merging PDF files into one, through the PDF plugin (libkrd-pdf.so over libqpdf).
#pragma once

#include <krd/platform/base/CString.h>
#include <krd/platform/base/CStringArray.h>

namespace krd {

/// Writes the pages of the sources, one source after the other in the order given, into the
/// target (paths of the library's form). False with a German error text when a source cannot
/// be read as PDF, the target cannot be written or the plugin is missing.
bool ConcatPdfFiles(const CString& target, const CStringArray& sources, CString& error);

} // namespace krd
