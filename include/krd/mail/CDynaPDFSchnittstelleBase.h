// CDynaPDFSchnittstelleBase.h: the replaceable function that merges PDF files into one.
#pragma once

#include <krd/platform/base/CString.h>
#include <krd/platform/base/CStringArray.h>

/// Holds the merge function the mail dialog uses to put PDF attachments into one file.
class KRD_API CDynaPDFSchnittstelleBase {
public:
    /// (target path, flag, source paths in order, their names, error text out) -> success.
    /// The pages of the sources follow one another in the target in the order given.
    /// A plain function, so that the holder needs no construction at library load.
    using ConcatPDF = bool (*)(const CString& target, bool flag, const CStringArray& paths,
                               const CStringArray& names, CString& error);
    /// The library's merge over its PDF plugin at first; a program may install its own, or null
    /// to send PDFs singly.
    static ConcatPDF m_ConcatPDF;
};
