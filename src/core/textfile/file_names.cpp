/*
 * Splits file paths by plain text search, without touching the disk; results are views into the
 * path passed in.
 */
#include "core/textfile/file_names.h"

namespace tavrino {

namespace {
constexpr std::string_view kSeparators = "\\/:";
}

std::string_view FolderPart(std::string_view path) {
  const size_t last = path.find_last_of(kSeparators);
  return last == std::string_view::npos ? std::string_view() : path.substr(0, last + 1);
}

std::string_view NamePart(std::string_view path) {
  const size_t last = path.find_last_of(kSeparators);
  return last == std::string_view::npos ? path : path.substr(last + 1);
}

std::string_view BaseName(std::string_view name) {
  const size_t dot = name.find('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(0, dot);
}

// The folder goes first because it may hold a dot: "C:\LIB.V2\SO8.prt" gives "SO8", where BaseName
// alone would give "C:\LIB".
std::string_view PartNameOfFile(std::string_view path) { return BaseName(NamePart(path)); }

}  // namespace tavrino
