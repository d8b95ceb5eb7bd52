#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>

#include "core/textfile/text_encoding.h"

namespace ui {

// A source of the encoding the cells shown are in, asked each time it is needed: the widgets that
// show or take cells hold no copy of it.
using EncodingSource = std::function<tavrino::CellEncoding()>;

// Cells to screen text and back. The code page is, on Windows, the system's ANSI code page
// (Windows-1252 on Western systems, 1251 on Cyrillic ones: what schematic tools there write),
// elsewhere Latin-1, one byte per character.
QString ToScreenText(std::string_view bytes, tavrino::CellEncoding encoding);
// The bytes of `text`; call only when HasBytesFor(text, encoding).
std::string FromScreenText(const QString& text, tavrino::CellEncoding encoding);

// True when every character of `text` can be written in `encoding`.
bool HasBytesFor(const QString& text, tavrino::CellEncoding encoding);

// A typed key as the reference jump compares it: on Windows upper-cased as the user's locale
// does, when the encoding can write the result; elsewhere as typed (the jump upper-cases
// Latin-1 itself).
QString KeyForJump(QChar key, tavrino::CellEncoding encoding);

// File names go to the core as UTF-8 and come back the same way.
std::string PathToBytes(const QString& path);
QString PathFromBytes(std::string_view bytes);

}  // namespace ui
