// AttachmentSteps.h: what the mail dialog does to the attachments before it sends: zipping them
// into one archive and merging the PDFs into one file.
#pragma once

#include <krd/mail/CSendMailItem_MultiItem.h>

namespace krd::mail {

/// Writes every attachment under its name into a new temporary archive (prefix "krtmp"),
/// whose path is put into archive as soon as it is named. False with a German error text on
/// the first failure; the attachments stay as they are in any case.
bool ZipAttachments(CSendMailItem_Attachments& attachments, CString& archive, CString& error);

/// Merges the PDF attachments (extension pdf in any case) in list order with the installed
/// merge function into a temporary file (prefix "krtmp"): the first PDF attachment then names
/// that file, the other PDF attachments are removed. True at once when there is no PDF, with
/// merged left empty. False with the error text (the attachments untouched, the temporary file
/// deleted) when no merge function is installed or it fails.
bool MergePdfAttachments(CSendMailItem_Attachments& attachments, CString& merged, CString& error);

} // namespace krd::mail
