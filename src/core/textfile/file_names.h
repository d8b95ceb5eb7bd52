#pragma once

#include <string_view>

namespace tavrino {

// Folder part of a full file name: everything up to and including the last "\", "/" or ":";
// empty when it has none of them.
std::string_view FolderPart(std::string_view path);

// Name part of a full file name: everything after the last "\", "/" or ":"; the whole text when
// it has none of them.
std::string_view NamePart(std::string_view path);

// Base name of a file name: the characters before its first "."; empty when it has no ".".
// So "board.v2.net" gives "board".
std::string_view BaseName(std::string_view name);

// The part name that a picked part file gives: the base name of its name part.
// "C:\LIB\SO8.V2.prt" gives "SO8".
std::string_view PartNameOfFile(std::string_view path);

}  // namespace tavrino
