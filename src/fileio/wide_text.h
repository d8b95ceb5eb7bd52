#pragma once

// Windows only: the program's UTF-8 strings and the wide strings of the Windows API.

#include <string>
#include <string_view>

namespace tavrino {

// UTF-8 to UTF-16; a byte that is not UTF-8 becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view utf8);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

// The system's words for the Windows error code `error`, in the user's language, as UTF-8 and
// without the full stop and line break that end them ("The system cannot find the file
// specified").
std::string SystemReason(unsigned long error);

}  // namespace tavrino
