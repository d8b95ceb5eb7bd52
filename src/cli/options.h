// tavrino-cli's command line: the options it knows and how they are read.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/platform.h"

namespace tavrino::cli {

// What a run is asked to do. Paths are as given; "-" stands for a standard stream.
struct Options {
  std::string netlist{};
  std::vector<std::string> maps{};   // merged in this order
  std::vector<std::string> rules{};  // applied in this order
  std::string alt{};                 // empty: not written
  std::string save_map{};
  std::string report{};
  std::string save_rules{};
  std::string earlier{};  // the netlist of the revision the maps were made for; empty: none
  bool check = false;
  bool check_values = false;  // --check also counts the components whose value changed
  bool carry_renumbered = false;
  bool quiet = false;

  bool operator==(const Options&) const = default;
};

// What the command line asks for once it is read.
enum class Request { kRun, kHelp, kVersion, kUsageError };

struct CommandLine {
  Request request = Request::kRun;
  Options options;          // what was read up to the request
  std::string usage_error;  // with kUsageError: the problem in one line, without a line end
};

// Reads the arguments after the program name the GNU way: options and NETLIST in any order,
// "--opt=FILE" or "--opt FILE", "-oFILE" or "-o FILE", flags combined as "-qc", "--" before
// arguments that are never options. --help and --version end the reading where they stand.
// On Windows "/?" asks for the help as well. Checks what no single option shows: a NETLIST
// given, standard input read once, standard output taken by one output, --report and --earlier
// with a --map, --check-values and --carry-renumbered with --earlier.
CommandLine ParseCommandLine(const std::vector<std::string>& args, Platform platform);

// A usage error as the user sees it: the problem and where to read about the options.
std::string UsageMessage(std::string_view usage_error);

// Whether an output path names standard output: "-", or "/dev/stdout", which as a path would
// lead to the file that standard output has open and replace it.
bool IsStandardOutput(const std::string& path);

// The output options with the file each names (empty when not given), in the order written.
std::vector<std::pair<std::string_view, const std::string*>> OutputsOf(const Options& options);

}  // namespace tavrino::cli
