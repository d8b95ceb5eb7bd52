#pragma once

#include <QString>
#include <string>
#include <string_view>

class QWidget;

// How the window's commands read and save files: one way each, failures shown to the user.

// Reads the whole file at `path` into `bytes`; when that fails, shows "Error open file" and
// under it the path and the system's reason. Returns whether the file was read.
bool ReadOrReport(QWidget* parent, const QString& path, std::string& bytes);

// Reads a netlist, map or rules file as ReadOrReport does, and refuses one of UTF-16 text, which no
// reader would take line by line, with the path and a message that says so. Returns whether the
// file was read and is text to read.
bool ReadTextOrReport(QWidget* parent, const QString& path, std::string& bytes);

// Reads the file that a save to `path` is to merge with, as ReadTextOrReport does; nothing there
// (or a device, a pipe) reads as empty. Returns whether the save may go on.
bool ReadToReplaceOrReport(QWidget* parent, const QString& path, std::string& bytes);

// Replaces the file at `path` with `bytes` safely; when that fails, shows "Error open file" or
// "Error write file" and under it the path and the system's reason. Returns whether the file was
// saved.
bool SaveOrReport(QWidget* parent, const QString& path, std::string_view bytes);

// Whether a save may go to `path`: a new name, a device or a pipe, or the file that this window
// last loaded or saved in the same role (`role_path`) may; another existing file only when the
// user answers that it may be replaced.
bool MayReplace(QWidget* parent, const QString& path, const QString& role_path);

// Whether a save may write to `path`: not when it names the netlist the board was read from
// (`netlist_path`), which the user is told. Every output of the window asks.
bool MayWriteOver(QWidget* parent, const QString& path, const QString& netlist_path);
