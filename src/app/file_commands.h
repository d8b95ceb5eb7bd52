#pragma once

#include <QString>
#include <string_view>

class QWidget;

// What the file commands of the window share: the messages they show and the one way they save.

inline constexpr char kErrorOpenFile[] = "Error open file";
inline constexpr char kErrorWriteFile[] = "Error write file";

// The base name of the file name of `path`, for the name fields of the window.
QString BaseNameOfPath(const QString& path);
// The folder of `path`, with its trailing separator.
QString FolderOfPath(const QString& path);

// Replaces the file at `path` with `bytes` safely; shows "Error open file" or "Error write file"
// when that fails. Returns whether the file was saved.
bool SaveOrReport(QWidget* parent, const QString& path, std::string_view bytes);
