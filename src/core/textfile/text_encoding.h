#pragma once

#include <string_view>

namespace tavrino {

// Text files from Windows editors. Notepad and many others save UTF-8 with a byte-order mark
// (U+FEFF, the bytes EF BB BF) in front of the text; some tools save UTF-16, two bytes per
// character.

// The UTF-8 byte-order mark. At the start of a file it is not part of the first line.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The text of a file's bytes: all of them, or those behind a byte-order mark at their start.
// Every reader of a whole netlist or map file reads its lines from here.
std::string_view WithoutByteOrderMark(std::string_view bytes);

// True when `bytes` are UTF-16 text: they begin with a UTF-16 byte-order mark (FF FE
// little-endian, FE FF big-endian), or they have none and every character of their first line,
// its line feed included (or of the whole bytes, when they have no line feed), is a byte other
// than NUL with a NUL after it (little-endian) or before it (big-endian). Such a line in 8-bit
// text would be nothing a netlist or a map holds. Looks at the first line only.
bool IsUtf16Text(std::string_view bytes);

// What the user is told about a netlist or map file that is UTF-16 text, after its path.
constexpr std::string_view kUtf16TextMessage = "UTF-16 text: save it as UTF-8 or ANSI";

// How a netlist's cells, which are bytes, read on the screen: as UTF-8, or in the system's 8-bit
// code page (on Windows its ANSI code page, elsewhere Latin-1, one byte per character). Either
// way a text that came from bytes goes back to the same bytes.
enum class CellEncoding { kCodePage, kUtf8 };

// The encoding of a netlist's cells: UTF-8 when its bytes are valid UTF-8 and hold a byte above
// 127 (as the UTF-8 byte-order mark of a netlist saved by Notepad does), the code page otherwise
// (plain ASCII reads the same either way).
CellEncoding EncodingOfNetlist(std::string_view netlist);

// True when `bytes` are well-formed UTF-8: no stray or missing continuation byte, no overlong
// form, no surrogate, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

}  // namespace tavrino
