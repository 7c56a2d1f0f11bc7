// CDynaPDFSchnittstelleBase.cpp: the merge function's holder and the library's default merge.
#include <krd/mail/CDynaPDFSchnittstelleBase.h>
#include <krd/platform/system/detail/PdfMerge.h>

namespace {

/// The pages of the files in the order given, through the library's PDF plugin.
bool ConcatWithLibrary(const CString& target, bool, const CStringArray& paths, const CStringArray&,
                       CString& error) {
    return krd::ConcatPdfFiles(target, paths, error);
}

} // namespace

CDynaPDFSchnittstelleBase::ConcatPDF CDynaPDFSchnittstelleBase::m_ConcatPDF = &ConcatWithLibrary;
