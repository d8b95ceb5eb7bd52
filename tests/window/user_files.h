#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include "app/settings.h"
#include "ui/system_recent_documents.h"

// Makes sure that nothing a test or benchmark program does reaches the user's own settings or
// the desktop's lists: for the life of the program, the settings live in a temporary folder
// (Settings::kLocationVariable), and so do $XDG_CONFIG_HOME and $XDG_DATA_HOME; the system's
// recently used documents are not told at all. Call it first thing, before the application
// object: Qt reads where these are once.
inline void KeepAwayFromUserFiles() {
  static QTemporaryDir home;
  if (!home.isValid()) qFatal("cannot make a temporary folder for the settings");
  qputenv(Settings::kLocationVariable, QFile::encodeName(home.filePath("settings.ini")));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
  qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
  ui::SetRecentDocumentSinkForTesting([](const QString&) {});
}
