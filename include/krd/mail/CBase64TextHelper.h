// CBase64TextHelper.h: base64 text of 8-bit texts, as the mail request stores encoded values.
#pragma once

#include <krd/platform/base.h>

class KRD_API CBase64TextHelper {
public:
    /// The base64 form (RFC 4648 alphabet, "=" padding) of the text's bytes, in lines of 76
    /// characters separated by CR LF, with no line break after the last line.
    static CString ConvertToBase64(const CString& text);

    /// The bytes of base64 text. Characters outside the alphabet (line breaks, "=", blanks)
    /// are skipped, decoding stops at a NUL; each run of up to four valid characters gives
    /// (characters * 6) / 8 bytes. "" when nothing decodes.
    static CString ConvertFromBase64(const CString& text);
};
