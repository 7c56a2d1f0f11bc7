// AttachmentSteps.cpp: zipping and PDF merging of mail attachments.
#include "AttachmentSteps.h"

#include <krd/archive/CZipArchiveMantel.h>
#include <krd/mail/CDynaPDFSchnittstelleBase.h>
#include <krd/platform/system/FileSystem.h>
#include <krd/settings/TempFileName.h>

namespace krd::mail {
namespace {

// True only when the last dot comes after the last backslash, so a dot in a folder name does not
// count. With neither dot nor slash, both are -1 and the test fails.
bool IsPdf(const CString& path) {
    const int dot = path.ReverseFind('.');
    const int slash = path.ReverseFind('\\');
    return dot > slash && path.Mid(dot + 1).CompareNoCase("pdf") == 0;
}

} // namespace

bool ZipAttachments(CSendMailItem_Attachments& attachments, CString& archive, CString& error) {
    // On success archive holds the path of a new empty temporary file, which the zip is then
    // created over.
    if (!GetTempFileNameA("krtmp", archive, error))
        return false;
    CZipArchiveMantel zip;
    if (!zip.Open(archive, CZipArchive::zipCreate)) {
        error = "Archiv " + archive + "\nkann nicht angelegt werden.";
        return false;
    }
    for (INT_PTR i = 0; i < attachments.m_Array.GetSize(); ++i) {
        const CSendMailItem_Attachment& attachment = *attachments.m_Array[i];
        CString zipError;
        // Each attachment is stored under its description as its name in the archive. The first
        // failure ends the loop with a German error text.
        if (!zip.AddNewFile(attachment.m_Filename.m_Value, attachment.m_Description.m_Value,
                            zipError)) {
            error = attachment.m_Filename.m_Value + "\nkann nicht als " +
                    attachment.m_Description.m_Value + "\nhinzugef\xFCgt werden.\n" + zipError;
            return false;
        }
    }
    zip.Close();
    return true;
}

bool MergePdfAttachments(CSendMailItem_Attachments& attachments, CString& merged, CString& error) {
    CArray<INT_PTR, INT_PTR> pdfs;
    CStringArray paths;
    CStringArray names;
    for (INT_PTR i = 0; i < attachments.m_Array.GetSize(); ++i) {
        const CSendMailItem_Attachment& attachment = *attachments.m_Array[i];
        if (IsPdf(attachment.m_Filename.m_Value)) {
            pdfs.Add(i);
            paths.Add(attachment.m_Filename.m_Value);
            names.Add(attachment.m_Description.m_Value);
        }
    }
    // Without any PDF nothing changes, merged is left as it was, and the call succeeds.
    if (pdfs.IsEmpty())
        return true;
    CString target;
    if (!GetTempFileNameA("krtmp", target, error))
        return false;
    // The concatenation is a hook that may be unset. The temporary file is deleted on both failure
    // paths.
    if (CDynaPDFSchnittstelleBase::m_ConcatPDF == nullptr) {
        DeleteFileA(target);
        error = "Kein Concat f\xFCr PDFs implementiert.";
        return false;
    }
    if (!CDynaPDFSchnittstelleBase::m_ConcatPDF(target, false, paths, names, error)) {
        DeleteFileA(target);
        return false;
    }
    // The first PDF's entry keeps its position and description but now points to the merged file.
    attachments.m_Array[pdfs[0]]->m_Filename.m_Value = target;
    // The indices in pdfs ascend, so removing from the back keeps the earlier indices valid. For
    // pdfs {1,3,4}, entries 4 and then 3 go and entry 1 stays.
    for (INT_PTR i = pdfs.GetSize() - 1; i >= 1; --i) {
        delete attachments.m_Array[pdfs[i]];
        attachments.m_Array.RemoveAt(pdfs[i]);
    }
    merged = target;
    return true;
}

} // namespace krd::mail
