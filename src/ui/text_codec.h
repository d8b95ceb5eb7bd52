#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace ui {

// How a table's cells, which are bytes, are shown on the screen: as UTF-8, or in the system's
// 8-bit code page: on Windows its ANSI code page (Windows-1252 on Western systems, 1251 on
// Cyrillic ones: what schematic tools there write), elsewhere Latin-1, one byte per character.
// Either way a text that came from bytes goes back to the same bytes.
enum class CellEncoding { kCodePage, kUtf8 };

// The encoding of a netlist's cells: UTF-8 when its bytes are valid UTF-8 and hold a byte above
// 127 (as the UTF-8 byte-order mark of a netlist saved by Notepad does), the code page otherwise
// (plain ASCII reads the same either way).
CellEncoding EncodingOfNetlist(std::string_view netlist);

QString ToScreenText(std::string_view bytes, CellEncoding encoding);
// The bytes of `text`; call only when HasBytesFor(text, encoding).
std::string FromScreenText(const QString& text, CellEncoding encoding);

// True when every character of `text` can be written in `encoding`.
bool HasBytesFor(const QString& text, CellEncoding encoding);

// A typed key as the reference jump compares it: on Windows upper-cased as the user's locale
// does, when the encoding can write the result; elsewhere as typed (the jump upper-cases
// Latin-1 itself).
QString KeyForJump(QChar key, CellEncoding encoding);

// File names go to the core as UTF-8 and come back the same way.
std::string PathToBytes(const QString& path);
QString PathFromBytes(std::string_view bytes);

}  // namespace ui
