/*
 * Each function turns the path into bytes, lets the core's file name functions cut out the piece
 * wanted, and turns that piece back into a QString for the window.
 */
#include "app/path_names.h"

#include <string>

#include "core/textfile/file_names.h"
#include "ui/text_codec.h"

QString BaseNameOfPath(const QString& path) {
  const std::string bytes = ui::PathToBytes(path);
  return ui::PathFromBytes(tavrino::BaseName(tavrino::NamePart(bytes)));
}

QString FileNameOfPath(const QString& path) {
  return ui::PathFromBytes(tavrino::NamePart(ui::PathToBytes(path)));
}

QString FolderOfPath(const QString& path) {
  const std::string bytes = ui::PathToBytes(path);
  return ui::PathFromBytes(tavrino::FolderPart(bytes));
}
