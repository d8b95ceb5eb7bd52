#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace ui {

// How a table's cells, which are bytes, are shown on the screen: as UTF-8, or one byte per
// character (Latin-1). Either way a text that came from bytes goes back to the same bytes.
enum class CellEncoding { kLatin1, kUtf8 };

// The encoding of a netlist's cells: UTF-8 when its bytes are valid UTF-8 and hold a byte above
// 127, Latin-1 otherwise (plain ASCII reads the same either way).
CellEncoding EncodingOfNetlist(std::string_view netlist);

QString ToScreenText(std::string_view bytes, CellEncoding encoding);
// The bytes of `text`; call only when HasBytesFor(text, encoding).
std::string FromScreenText(const QString& text, CellEncoding encoding);

// True when every character of `text` can be written in `encoding`.
bool HasBytesFor(const QString& text, CellEncoding encoding);

// File names go to the core as UTF-8 and come back the same way.
std::string PathToBytes(const QString& path);
QString PathFromBytes(std::string_view bytes);

}  // namespace ui
