#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class MainWindow;

// The command line of the window program: `tavrino [FILE.net] [FILE.mpf]`, or
// `tavrino --reset-settings`.

// The files a command line names, as absolute paths; empty where it names none.
struct StartFiles {
  QString netlist;
  QString map;
};

// The program's command line, its name first, as main() receives it: on Windows from the wide
// command line, so that any file name arrives intact.
QStringList CommandLineArguments(int argc, char** argv);

// Reads the command line `arguments` (the program's name first) into `files`: a file ending in
// .mpf (in any case) is the map file, any other the netlist; a relative path is taken from the
// current folder. Needs no application object, so that it answers without a display: --help and
// --version print their text and return status 0; --reset-settings forgets what the window
// remembers (Settings::Forget) and returns 0, or prints why it could not and returns 1; an
// unknown option, two netlists or two map files, or files given with --reset-settings, print the
// problem and return status 1. The program then ends with that status; nothing is returned when
// the window is to start.
std::optional<int> ReadCommandLine(const QStringList& arguments, StartFiles& files);

// Shows `window`; as soon as the event loop runs, opens the netlist of `files` as Open NET does
// with that file picked, then loads the map file as Load MPF does (MainWindow::OpenStartFiles).
// Their messages then have the window on screen as their parent.
void ShowMainWindow(MainWindow& window, const StartFiles& files);
