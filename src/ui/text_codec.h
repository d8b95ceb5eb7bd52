#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace ui {

// Cells are bytes; the screen shows them through an 8-bit decoding that maps every byte to one
// character and back (Latin-1), so nothing is lost on the way to the screen and back.
QString ToScreenText(std::string_view bytes);
std::string FromScreenText(const QString& text);

// True when `text` has a byte for each of its characters.
bool HasBytesFor(const QString& text);

// File names go to the core as UTF-8 and come back the same way.
std::string PathToBytes(const QString& path);
QString PathFromBytes(std::string_view bytes);

}  // namespace ui
