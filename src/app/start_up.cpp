#include "app/start_up.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/main_window.h"

StartFiles FilesOfCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Give every component of an OrCAD netlist a library part and write the "
                     "P-CAD ALT netlist."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("FILE.net"),
                               QStringLiteral("The netlist to open, as Open NET does."),
                               QStringLiteral("[FILE.net]"));
  parser.addPositionalArgument(
      QStringLiteral("FILE.mpf"),
      QStringLiteral("A map file to load, as Load MPF does; without a netlist, Open NET asks for "
                     "one first."),
      QStringLiteral("[FILE.mpf]"));
  parser.process(arguments);

  StartFiles files;
  for (const QString& file : parser.positionalArguments()) {
    const bool is_map = file.endsWith(QLatin1String(".mpf"), Qt::CaseInsensitive);
    QString& slot = is_map ? files.map : files.netlist;
    if (!slot.isNull()) {
      std::fprintf(stderr, "%s: one netlist and one map file at a time\n",
                   qPrintable(QCoreApplication::applicationName()));
      std::exit(EXIT_FAILURE);
    }
    // The dialogs hand over full paths; the remembered folder depends on it.
    slot = QDir::cleanPath(QDir::current().absoluteFilePath(file));
  }
  return files;
}

void ShowMainWindow(MainWindow& window, const StartFiles& files) {
  window.show();
  if (files.netlist.isEmpty() && files.map.isEmpty()) return;
  QTimer::singleShot(0, &window,
                     [&window, files] { window.OpenGivenFiles(files.netlist, files.map); });
}
