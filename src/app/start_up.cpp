/*
 * Turns the program's arguments into either an exit status or the files to open, and starts the
 * window with those files. The list from CommandLineArguments goes to ReadCommandLine, which
 * answers help, version and reset requests itself and otherwise fills a StartFiles. When it
 * returns no status, that StartFiles is what ShowMainWindow opens.
 */
#include "app/start_up.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <string>

#include "app/main_window.h"
#include "app/settings.h"
#include "fileio/process_io.h"

namespace {

void Print(tavrino::TextStream stream, const QString& text) {
  // Held in a named variable because the view passed on merely points at its bytes.
  const QByteArray utf8 = text.toUtf8();
  tavrino::WriteText(stream, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace

QStringList CommandLineArguments(int argc, char** argv) {
  // The parser skips the first entry as the program's name, so the list has one even when argc is
  // 0.
  QStringList arguments{argc > 0 ? QString::fromLocal8Bit(argv[0]) : QStringLiteral("tavrino")};
  for (const std::string& argument : tavrino::Utf8Arguments(argc, argv)) {
    arguments.append(QString::fromStdString(argument));
  }
  return arguments;
}

std::optional<int> ReadCommandLine(const QStringList& arguments, StartFiles& files) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Give every component of an OrCAD netlist a library part and write the "
                     "P-CAD ALT netlist."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption reset_settings(
      QStringLiteral("reset-settings"),
      QStringLiteral("Forget what the window remembers (its size and place, the column widths, "
                     "the dialogs' folders, the recent boards) and end."));
  parser.addOption(reset_settings);
  parser.addPositionalArgument(QStringLiteral("FILE.net"),
                               QStringLiteral("The netlist to open, as Open NET does."),
                               QStringLiteral("[FILE.net]"));
  parser.addPositionalArgument(
      QStringLiteral("FILE.mpf"),
      QStringLiteral("A map file to load, as Load MPF does; without a netlist, Open NET asks for "
                     "one first."),
      QStringLiteral("[FILE.mpf]"));

  const QString program = QCoreApplication::applicationName();
  const auto usage_error = [&program](const QString& problem) {
    Print(tavrino::TextStream::kError, program + QStringLiteral(": ") + problem + u'\n');
    return 1;
  };
  // parse() just reports a failure, whereas process() would print and exit by itself and needs an
  // application object.
  if (!parser.parse(arguments)) return usage_error(parser.errorText());
  // Help is looked at first, then version, then the reset, so --help --reset-settings forgets
  // nothing.
  if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
    // Without an application object Qt cannot name the program in the usage line.
    QString text = parser.helpText();
    text.replace(QStringLiteral("<executable_name>"), arguments.value(0));
    Print(tavrino::TextStream::kOutput, text);
    return 0;
  }
  if (parser.isSet(version)) {
    Print(tavrino::TextStream::kOutput,
          program + u' ' + QCoreApplication::applicationVersion() + u'\n');
    return 0;
  }

  if (parser.isSet(reset_settings)) {
    if (!parser.positionalArguments().isEmpty()) {
      return usage_error(QStringLiteral("--reset-settings takes no files"));
    }
    if (const std::optional<QString> problem = Settings::Forget()) {
      return usage_error(QStringLiteral("settings not reset: ") + *problem);
    }
    return 0;
  }

  // From /work, the arguments ../a.net B.MPF give the netlist /a.net and the map /work/B.MPF; a
  // further c.net finds the netlist slot filled and ends with status 1.
  for (const QString& file : parser.positionalArguments()) {
    const bool is_map = file.endsWith(QLatin1String(".mpf"), Qt::CaseInsensitive);
    // A null string marks a slot as free, so `files` must come in unset.
    QString& slot = is_map ? files.map : files.netlist;
    if (!slot.isNull())
      return usage_error(QStringLiteral("one netlist and one map file at a time"));
    // The dialogs hand over full paths, as the system writes them; the remembered folder
    // depends on it.
    slot = QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(file)));
  }
  return std::nullopt;
}

void ShowMainWindow(MainWindow& window, const StartFiles& files) {
  window.show();
  if (files.netlist.isEmpty() && files.map.isEmpty()) return;
  // The files are copied into the lambda because it runs after this function has returned. With
  // the window as context, Qt drops the call if the window is destroyed first.
  QTimer::singleShot(0, &window,
                     [&window, files] { window.OpenStartFiles(files.netlist, files.map); });
}
