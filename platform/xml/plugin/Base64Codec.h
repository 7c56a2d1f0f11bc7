// Base64Codec.h: the base64 form (RFC 4648, standard alphabet) of the typed binary values.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace krd::xml {

/// The base64 text of the bytes, with "=" padding and no line breaks.
std::string EncodeBase64(const unsigned char* data, size_t length);

/// Decodes base64 text; blanks, tabs and line breaks are skipped. False for any other
/// character outside the alphabet, misplaced padding or a length that is no multiple of four.
bool DecodeBase64(std::string_view text, std::vector<unsigned char>& bytes);

} // namespace krd::xml
