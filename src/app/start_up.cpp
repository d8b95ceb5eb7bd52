#include "app/start_up.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/main_window.h"

QString NetlistOfCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Give every component of an OrCAD netlist a library part and write the "
                     "P-CAD ALT netlist."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("FILE.net"),
                               QStringLiteral("The netlist to open, as Open NET does."),
                               QStringLiteral("[FILE.net]"));
  parser.process(arguments);
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    std::fprintf(stderr, "%s: one netlist at a time\n",
                 qPrintable(QCoreApplication::applicationName()));
    std::exit(EXIT_FAILURE);
  }
  if (files.isEmpty()) return {};
  // The dialog of Open NET hands over full paths; the remembered folder depends on it.
  return QDir::cleanPath(QDir::current().absoluteFilePath(files.front()));
}

void ShowMainWindow(MainWindow& window, const QString& netlist_path) {
  window.show();
  if (netlist_path.isEmpty()) return;
  QTimer::singleShot(0, &window,
                     [&window, netlist_path] { window.OpenGivenNetlist(netlist_path); });
}
