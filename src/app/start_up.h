#pragma once

#include <QString>
#include <QStringList>

class MainWindow;

// The command line of the window program: `tavrino [FILE.net] [FILE.mpf]`.

// The files a command line names, as absolute paths; empty where it names none.
struct StartFiles {
  QString netlist;
  QString map;
};

// The files that `arguments` (the program's, its name first) name: one ending in .mpf (in any
// case) is the map file, any other the netlist; a relative path is taken from the current folder.
// --help and --version print their text and end the process with status 0; an unknown option,
// or two netlists or two map files, print the problem and end it with status 1.
StartFiles FilesOfCommandLine(const QStringList& arguments);

// Shows `window`; as soon as the event loop runs, opens the netlist of `files` as Open NET does
// with that file picked, then loads the map file as Load MPF does (MainWindow::OpenGivenFiles).
// Their messages then have the window on screen as their parent.
void ShowMainWindow(MainWindow& window, const StartFiles& files);
