// ProcessCommandLine.h: how a Windows command line splits into the program and its arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace krd {

/// The words of a command line as the C runtime of a Windows program sees them. The first
/// word is the program name: the text up to the first blank or tab, or, when the line starts
/// with a double quote, the text up to the next one (no escapes in it). The other words follow
/// the runtime's rules: blanks and tabs separate words outside quotes; 2n backslashes before a
/// quote give n backslashes and the quote opens or closes a quoted part; 2n+1 give n and a
/// literal quote; "" inside a quoted part is a literal quote; other backslashes are literal.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

} // namespace krd
