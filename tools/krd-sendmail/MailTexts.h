// MailTexts.h: the texts of a mail as the message needs them: UTF-8 and encoded header words.
#pragma once

#include <krd/platform/base/CString.h>

#include <string>

namespace krd::sendmail {

/// The UTF-8 form of a text of the library (Windows-1252).
std::string Utf8(const CString& text);

/// A header value: as it is when it is plain ASCII without line breaks, else an RFC 2047
/// encoded word ("=?UTF-8?B?...?="). Line breaks never reach the header.
std::string HeaderText(const std::string& utf8);

/// True when the address can stand in an envelope and a header: not empty, one "@", no
/// blanks, angle brackets, commas or control characters.
bool IsPlainAddress(const std::string& address);

} // namespace krd::sendmail
