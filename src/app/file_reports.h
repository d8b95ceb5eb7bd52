#pragma once

#include <QString>
#include <string>
#include <string_view>

class QWidget;

// How the window's commands read and save files: one way each, failures shown to the user.

// Reads the whole file at `path` into `bytes`; when that fails, shows "Error open file" and
// under it the path and the system's reason. Returns whether the file was read.
bool ReadOrReport(QWidget* parent, const QString& path, std::string& bytes);

// Reads a netlist or map file as ReadOrReport does, and refuses one of UTF-16 text, which no
// reader would take line by line, with the path and a message that says so. Returns whether the
// file was read and is text to read.
bool ReadTextOrReport(QWidget* parent, const QString& path, std::string& bytes);

// Replaces the file at `path` with `bytes` safely; when that fails, shows "Error open file" or
// "Error write file" and under it the path and the system's reason. Returns whether the file was
// saved.
bool SaveOrReport(QWidget* parent, const QString& path, std::string_view bytes);
