#pragma once

#include <QString>

// The parts of a file's full path that the window shows and remembers.

// The base name of the file name of `path`, for the name fields of the window.
QString BaseNameOfPath(const QString& path);
// The file name of `path`, extension included, for messages: "board.alt".
QString FileNameOfPath(const QString& path);
// The folder of `path`, with its trailing separator.
QString FolderOfPath(const QString& path);
