#pragma once

#include <QString>
#include <QStringList>

class MainWindow;

// The command line of the window program: `tavrino [FILE.net]`.

// The netlist that `arguments` (the program's, its name first) name, as an absolute path: a
// relative one is taken from the current folder. Empty when they name none. --help and --version
// print their text and end the process with status 0; an unknown option or more than one file
// prints the problem and ends it with status 1.
QString NetlistOfCommandLine(const QStringList& arguments);

// Shows `window` and, when `netlist_path` is not empty, opens that netlist as soon as the event
// loop runs, as Open NET does with that file picked: its messages then have the window on screen
// as their parent.
void ShowMainWindow(MainWindow& window, const QString& netlist_path);
