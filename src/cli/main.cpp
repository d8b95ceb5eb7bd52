// tavrino-cli: the netlist conversion of the window, for scripts and CI jobs.

#include "cli/help.h"
#include "cli/options.h"
#include "cli/platform.h"
#include "cli/run.h"
#include "fileio/process_io.h"

// Turns the arguments into a request and answers it with the process's exit status. The streams
// are switched to binary before anything can be printed, and only kRun leaves the switch to go on
// to Run.
int main(int argc, char** argv) {
  using namespace tavrino::cli;
  tavrino::UseBinaryStandardStreams();
  const CommandLine command = ParseCommandLine(tavrino::Utf8Arguments(argc, argv), kThisPlatform);
  switch (command.request) {
    case Request::kUsageError:
      PrintToStandardError(UsageMessage(command.usage_error));
      return kUsage;
    case Request::kHelp:
      return PrintToStandardOutput(HelpText(kThisPlatform));
    case Request::kVersion:
      return PrintToStandardOutput("tavrino-cli " TAVRINO_VERSION "\n");
    case Request::kRun:
      break;
  }
  return Run(command.options);
}
