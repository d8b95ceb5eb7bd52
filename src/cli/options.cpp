/*
 * Reads a command line into an Options value and a request, with one pass over the arguments and a
 * table of option names. Parse looks each name up, hands options with a file to SetFile and flags
 * to SetFlag, and checks how they combine once the pass is over. Problems travel as UsageError up
 * to ParseCommandLine, which turns them into a kUsageError request.
 */
#include "cli/options.h"

#include <stdexcept>

#include "fileio/file_io.h"

namespace tavrino::cli {
namespace {

// A command line that cannot be run; what() names the problem in one line.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Identifies an option however it was spelled: "-m" and "--map" both give kMap.
enum class Switch {
  kMap,
  kAlt,
  kSaveMap,
  kReport,
  kRules,
  kSaveRules,
  kEarlier,
  kCheck,
  kCheckValues,
  kCarryRenumbered,
  kQuiet,
  kHelp,
  kVersion
};

// One row of the option table; takes_file decides whether Parse passes the option to SetFile or to
// SetFlag.
struct OptionName {
  char short_name;  // 0: none
  std::string_view long_name;
  Switch what;
  bool takes_file;
};

constexpr OptionName kOptionNames[] = {
    {'m', "map", Switch::kMap, true},
    {'o', "alt", Switch::kAlt, true},
    {'s', "save-map", Switch::kSaveMap, true},
    {0, "report", Switch::kReport, true},
    {0, "rules", Switch::kRules, true},
    {0, "save-rules", Switch::kSaveRules, true},
    {0, "earlier", Switch::kEarlier, true},
    {'c', "check", Switch::kCheck, false},
    {0, "check-values", Switch::kCheckValues, false},
    {0, "carry-renumbered", Switch::kCarryRenumbered, false},
    {'q', "quiet", Switch::kQuiet, false},
    {'h', "help", Switch::kHelp, false},
    {0, "version", Switch::kVersion, false},
};

// The whole name has to match: a shortened "--rep" finds nothing and is refused as not expected.
const OptionName* FindLongOption(std::string_view name) {
  for (const OptionName& option : kOptionNames) {
    if (option.long_name == name) return &option;
  }
  return nullptr;
}

const OptionName* FindShortOption(char name) {
  for (const OptionName& option : kOptionNames) {
    if (option.short_name == name) return &option;
  }
  return nullptr;
}

// Returns the error for the caller to throw. Parse passes the argument whole, so an unknown letter
// in "-qz" is reported as "-qz".
UsageError NotExpected(const std::string& arg) {
  return UsageError("The following argument was not expected: " + arg);
}

// Stores the FILE of `option`, spelled `spelled` on the command line.
void SetFile(const OptionName& option, const std::string& spelled, const std::string& file,
             Options& options) {
  // In Options an empty string means the option was not given, so "--alt=" is refused here instead
  // of passing for no --alt at all.
  if (file.empty()) throw UsageError("option " + spelled + " needs a FILE");
  if (option.what == Switch::kMap || option.what == Switch::kRules) {
    (option.what == Switch::kMap ? options.maps : options.rules).push_back(file);
    return;
  }
  // The last branch takes each file option not named above it, so a new one needs a branch of its
  // own or its file lands in save_rules.
  std::string& output = option.what == Switch::kAlt       ? options.alt
                        : option.what == Switch::kSaveMap ? options.save_map
                        : option.what == Switch::kReport  ? options.report
                        : option.what == Switch::kEarlier ? options.earlier
                                                          : options.save_rules;
  // Only maps and rules may be repeated. A non-empty string proves an earlier use, since empty
  // files were refused above.
  if (!output.empty()) throw UsageError("option " + spelled + " given more than once");
  output = file;
}

// Sets a flag; help and version end the reading of the command line, as they end the run.
Request SetFlag(const OptionName& option, Options& options) {
  switch (option.what) {
    case Switch::kCheck:
      options.check = true;
      break;
    case Switch::kCheckValues:
      options.check = true;
      options.check_values = true;
      break;
    case Switch::kCarryRenumbered:
      options.carry_renumbered = true;
      break;
    case Switch::kQuiet:
      options.quiet = true;
      break;
    case Switch::kHelp:
      return Request::kHelp;
    case Switch::kVersion:
      return Request::kVersion;
    default:
      break;
  }
  // To Parse, kRun means that reading goes on; any other request is returned at once.
  return Request::kRun;
}

// Throws UsageError.
Request Parse(const std::vector<std::string>& args, Platform platform, Options& options) {
  bool options_ended = false;
  bool has_netlist = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A FILE may begin with "-" ("-" itself above all), so the next argument is taken as it is.
    auto next_file = [&](const std::string& spelled) -> std::string {
      if (i + 1 == args.size()) throw UsageError("option " + spelled + " needs a FILE");
      // Moving i on makes the loop skip the argument taken here, so it is not read again as an
      // option or NETLIST.
      return args[++i];
    };

    // What Windows' own commands answer with their help.
    if (platform == Platform::kWindows && !options_ended && arg == "/?") return Request::kHelp;
    // Tested before the option branches, so that a lone "-" is the NETLIST and, after "--", so is
    // a name such as "-x.net".
    if (options_ended || arg == kStandardStream || !arg.starts_with('-')) {
      if (has_netlist) throw NotExpected(arg);
      options.netlist = arg;
      has_netlist = true;
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg.starts_with("--")) {
      // Only the first "=" separates: "--map=a=b" names the file "a=b". Without one, substr keeps
      // the whole argument as the name.
      const size_t equals = arg.find('=');
      const std::string spelled = arg.substr(0, equals);
      const OptionName* option = FindLongOption(std::string_view(spelled).substr(2));
      if (option == nullptr) throw NotExpected(arg);
      if (option->takes_file) {
        SetFile(*option, spelled,
                equals == std::string::npos ? next_file(spelled) : arg.substr(equals + 1), options);
      } else if (equals != std::string::npos) {
        throw UsageError("option " + spelled + " takes no value");
      } else if (Request request = SetFlag(*option, options); request != Request::kRun) {
        return request;
      }
    } else {
      for (size_t k = 1; k < arg.size(); ++k) {
        const OptionName* option = FindShortOption(arg[k]);
        if (option == nullptr) throw NotExpected(arg);
        const std::string spelled = {'-', arg[k]};
        if (option->takes_file) {
          // What follows the letter is its file: "-qmboard.map" sets quiet and adds the map
          // "board.map", while "-qm" takes the next argument.
          SetFile(*option, spelled, k + 1 < arg.size() ? arg.substr(k + 1) : next_file(spelled),
                  options);
          break;
        }
        if (Request request = SetFlag(*option, options); request != Request::kRun) return request;
      }
    }
  }

  // The checks from here on need the whole command line. Help and version have returned by now, so
  // they work without a NETLIST.
  if (!has_netlist) throw UsageError("NETLIST is required");
  // Each comparison adds 0 or 1: NETLIST "-" with one --map "-" makes 2, which is refused below.
  int readers_of_input = options.netlist == kStandardStream;
  for (const std::string& map : options.maps) readers_of_input += map == kStandardStream;
  int rules_from_input = 0;
  for (const std::string& rules : options.rules) rules_from_input += rules == kStandardStream;
  const int earlier_from_input = options.earlier == kStandardStream;
  if (readers_of_input + rules_from_input + earlier_from_input > 1) {
    // The message names the readers the command line has, as it has long named them.
    std::string readers = "by NETLIST";
    // With --rules alone reading "-", the text is "by NETLIST, one --map or one --rules"; with
    // --earlier too, "by NETLIST, one --map, one --rules or --earlier".
    const bool more = rules_from_input > 0 || earlier_from_input > 0;
    readers.append(more ? ", one --map" : " or one --map");
    if (rules_from_input > 0)
      readers.append(earlier_from_input > 0 ? ", one --rules" : " or one --rules");
    if (earlier_from_input > 0) readers.append(" or --earlier");
    throw UsageError("standard input (\"-\") can be read only once: " + readers);
  }
  // The message names the first two outputs that ask for it.
  std::vector<std::string_view> to_standard_output;
  // Outputs not given have an empty path and do not count; "-" and "/dev/stdout" count alike, so
  // "--alt - --report /dev/stdout" is refused.
  for (const auto& [name, path] : OutputsOf(options)) {
    if (IsStandardOutput(*path)) to_standard_output.push_back(name);
  }
  if (to_standard_output.size() > 1) {
    throw UsageError("standard output (\"-\") can take only one of " +
                     std::string(to_standard_output[0]) + " and " +
                     std::string(to_standard_output[1]));
  }
  if (!options.report.empty() && options.maps.empty()) {
    throw UsageError("option --report needs a --map to report on");
  }
  if (!options.earlier.empty() && options.maps.empty()) {
    throw UsageError("option --earlier needs a --map made for the earlier netlist");
  }
  // When both options are given, the message names --check-values.
  if (options.earlier.empty() && (options.check_values || options.carry_renumbered)) {
    throw UsageError(std::string("option ") +
                     (options.check_values ? "--check-values" : "--carry-renumbered") +
                     " needs --earlier to compare with");
  }
  return Request::kRun;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args, Platform platform) {
  CommandLine command;
  try {
    // Parse fills command.options in place, so what it stored before an error or a help request is
    // still there afterwards.
    command.request = Parse(args, platform, command.options);
  } catch (const UsageError& error) {
    command.request = Request::kUsageError;
    command.usage_error = error.what();
  }
  return command;
}

std::string UsageMessage(std::string_view usage_error) {
  std::string message = "tavrino-cli: ";
  message.append(usage_error).append("\nTry 'tavrino-cli --help' for more information.\n");
  return message;
}

bool IsStandardOutput(const std::string& path) {
  return path == kStandardStream || path == "/dev/stdout";
}

// The pointers lead into `options`, which has to outlive the result. The order here also decides
// which option a message names first, in Parse and in Run.
std::vector<std::pair<std::string_view, const std::string*>> OutputsOf(const Options& options) {
  return {{"--alt", &options.alt},
          {"--save-map", &options.save_map},
          {"--report", &options.report},
          {"--save-rules", &options.save_rules}};
}

}  // namespace tavrino::cli
