// tavrino-cli's command line, read without running the program.

#include "cli/options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/help.h"

namespace tavrino::cli {

// Shows a failed comparison field by field.
void PrintTo(const Options& options, std::ostream* out) {
  auto list = [out](const std::vector<std::string>& files) {
    for (const std::string& file : files) *out << " '" << file << "'";
  };
  *out << "{netlist '" << options.netlist << "', maps";
  list(options.maps);
  *out << ", rules";
  list(options.rules);
  *out << ", alt '" << options.alt << "', save-map '" << options.save_map << "', report '"
       << options.report << "', save-rules '" << options.save_rules << "', earlier '"
       << options.earlier << "', check " << options.check << ", check-values "
       << options.check_values << ", carry-renumbered " << options.carry_renumbered << ", quiet "
       << options.quiet << "}";
}

namespace {

using Args = std::vector<std::string>;

struct RunCase {
  Args args;
  Options expected;
};

TEST(OptionsTest, ReadsFilesAndFlagsTheGnuWay) {
  const RunCase cases[] = {
      {{"b.net"}, {.netlist = "b.net"}},
      {{"-"}, {.netlist = "-"}},
      // A FILE after "=", as the next argument or, for a short option, attached.
      {{"--map=a.mpf", "b.net"}, {.netlist = "b.net", .maps = {"a.mpf"}}},
      {{"b.net", "--map", "a.mpf"}, {.netlist = "b.net", .maps = {"a.mpf"}}},
      {{"-ma.mpf", "b.net"}, {.netlist = "b.net", .maps = {"a.mpf"}}},
      {{"-m", "a.mpf", "b.net"}, {.netlist = "b.net", .maps = {"a.mpf"}}},
      // Only the first "=" ends the option's name.
      {{"--alt=x=y.alt", "b.net"}, {.netlist = "b.net", .alt = "x=y.alt"}},
      // The next argument is a FILE whatever it looks like.
      {{"--alt", "-", "b.net"}, {.netlist = "b.net", .alt = "-"}},
      {{"--map", "--check", "b.net"}, {.netlist = "b.net", .maps = {"--check"}}},
      {{"-o", "-x.alt", "b.net"}, {.netlist = "b.net", .alt = "-x.alt"}},
      // Maps and rules repeat, in the order given; the other outputs each once.
      {{"-m", "1.mpf", "b.net", "--map=2.mpf", "-m3.mpf"},
       {.netlist = "b.net", .maps = {"1.mpf", "2.mpf", "3.mpf"}}},
      {{"--rules", "1.rules", "--rules=2.rules", "b.net"},
       {.netlist = "b.net", .rules = {"1.rules", "2.rules"}}},
      {{"-o", "o.alt", "-s", "o.mpf", "--map=a.mpf", "--report=r.txt", "--save-rules", "s.rules",
        "b.net"},
       {.netlist = "b.net",
        .maps = {"a.mpf"},
        .alt = "o.alt",
        .save_map = "o.mpf",
        .report = "r.txt",
        .save_rules = "s.rules"}},
      // Flags combine, and a short option with a FILE ends the group.
      {{"-qc", "b.net"}, {.netlist = "b.net", .check = true, .quiet = true}},
      {{"--check", "--quiet", "b.net"}, {.netlist = "b.net", .check = true, .quiet = true}},
      {{"-qox.alt", "b.net"}, {.netlist = "b.net", .alt = "x.alt", .quiet = true}},
      {{"-qo", "x.alt", "b.net"}, {.netlist = "b.net", .alt = "x.alt", .quiet = true}},
      {{"-c", "-c", "b.net"}, {.netlist = "b.net", .check = true}},
      // The earlier netlist, and what is done with the comparison: --check-values is a --check.
      {{"b.net", "-m", "a.mpf", "--earlier=r1.net", "--check-values", "--carry-renumbered"},
       {.netlist = "b.net",
        .maps = {"a.mpf"},
        .earlier = "r1.net",
        .check = true,
        .check_values = true,
        .carry_renumbered = true}},
      // "--" ends the options, once: a second "--" is the netlist.
      {{"--", "-x.net"}, {.netlist = "-x.net"}},
      {{"-q", "--", "--"}, {.netlist = "--", .quiet = true}},
      // Standard input once, standard output for one output.
      {{"-", "--alt", "-"}, {.netlist = "-", .alt = "-"}},
      {{"b.net", "--map", "-", "--save-map=/dev/stdout"},
       {.netlist = "b.net", .maps = {"-"}, .save_map = "/dev/stdout"}},
      {{"b.net", "--rules", "-"}, {.netlist = "b.net", .rules = {"-"}}},
      // "/?" is a file name outside Windows.
      {{"/?"}, {.netlist = "/?"}},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CommandLine command = ParseCommandLine(c.args, Platform::kPosix);
    EXPECT_EQ(command.request, Request::kRun);
    EXPECT_EQ(command.usage_error, "");
    EXPECT_EQ(command.options, c.expected);
  }
}

struct ErrorCase {
  Args args;
  std::string error;
};

TEST(OptionsTest, RefusesACommandLineWithTheProblemInOneLine) {
  const ErrorCase cases[] = {
      {{}, "NETLIST is required"},
      {{"-q", "-c"}, "NETLIST is required"},
      {{"a.net", "b.net"}, "The following argument was not expected: b.net"},
      {{"b.net", "--", "--map"}, "The following argument was not expected: --map"},
      // Unknown options, long names given in part, unknown letters in a group.
      {{"--frob", "b.net"}, "The following argument was not expected: --frob"},
      {{"--frob=1", "b.net"}, "The following argument was not expected: --frob=1"},
      {{"--ma", "a.mpf", "b.net"}, "The following argument was not expected: --ma"},
      {{"-qz", "b.net"}, "The following argument was not expected: -qz"},
      {{"--MAP=a.mpf", "b.net"}, "The following argument was not expected: --MAP=a.mpf"},
      // A FILE missing or empty, named as the option was spelled.
      {{"b.net", "--map"}, "option --map needs a FILE"},
      {{"b.net", "-m"}, "option -m needs a FILE"},
      {{"b.net", "-qm"}, "option -m needs a FILE"},
      {{"b.net", "--alt="}, "option --alt needs a FILE"},
      {{"b.net", "--rules", ""}, "option --rules needs a FILE"},
      {{"--check=1", "b.net"}, "option --check takes no value"},
      {{"--help=", "b.net"}, "option --help takes no value"},
      // An output given twice, named as its second spelling.
      {{"b.net", "--alt", "a", "--alt", "b"}, "option --alt given more than once"},
      {{"b.net", "--alt", "a", "-ob"}, "option -o given more than once"},
      {{"b.net", "-s", "a", "--save-map=b"}, "option --save-map given more than once"},
      {{"b.net", "--report", "a", "--report", "b", "-m", "m"},
       "option --report given more than once"},
      {{"b.net", "--save-rules", "a", "--save-rules", "a"},
       "option --save-rules given more than once"},
      // What only the whole command line shows.
      {{"b.net", "--report", "r.txt"}, "option --report needs a --map to report on"},
      {{"-", "--map", "-"},
       "standard input (\"-\") can be read only once: by NETLIST or one --map"},
      {{"b.net", "-m-", "-m", "-"},
       "standard input (\"-\") can be read only once: by NETLIST or one --map"},
      {{"-", "--rules", "-"},
       "standard input (\"-\") can be read only once: by NETLIST, one --map or one --rules"},
      {{"b.net", "-m", "a", "--earlier", "-", "--rules", "-"},
       "standard input (\"-\") can be read only once: by NETLIST, one --map, one --rules or "
       "--earlier"},
      {{"b.net", "-m", "-", "--earlier=-"},
       "standard input (\"-\") can be read only once: by NETLIST, one --map or --earlier"},
      {{"b.net", "--earlier", "a.net"},
       "option --earlier needs a --map made for the earlier netlist"},
      {{"b.net", "-m", "a", "--earlier", "x", "--earlier", "y"},
       "option --earlier given more than once"},
      {{"b.net", "-m", "a", "--check-values"},
       "option --check-values needs --earlier to compare with"},
      {{"b.net", "-m", "a", "--carry-renumbered"},
       "option --carry-renumbered needs --earlier to compare with"},
      {{"b.net", "--alt", "-", "--save-map", "-"},
       "standard output (\"-\") can take only one of --alt and --save-map"},
      {{"b.net", "--map", "a", "--save-rules", "-", "--report=/dev/stdout", "--alt", "-"},
       "standard output (\"-\") can take only one of --alt and --report"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CommandLine command = ParseCommandLine(c.args, Platform::kPosix);
    EXPECT_EQ(command.request, Request::kUsageError);
    EXPECT_EQ(command.usage_error, c.error);
  }
}

struct RequestCase {
  Args args;
  Platform platform;
  Request request;
};

// Help and version end the reading where they stand: what comes after them is not looked at,
// what came before is.
TEST(OptionsTest, HelpAndVersionEndTheReading) {
  const RequestCase cases[] = {
      {{"--help"}, Platform::kPosix, Request::kHelp},
      {{"-h"}, Platform::kPosix, Request::kHelp},
      {{"-qh", "--frob"}, Platform::kPosix, Request::kHelp},
      {{"b.net", "--help", "--alt"}, Platform::kPosix, Request::kHelp},
      {{"--version", "--frob"}, Platform::kPosix, Request::kVersion},
      {{"--version", "--help"}, Platform::kPosix, Request::kVersion},
      {{"--frob", "--help"}, Platform::kPosix, Request::kUsageError},
      {{"--map", "--help", "b.net"}, Platform::kPosix, Request::kRun},
      {{"--", "--help"}, Platform::kPosix, Request::kRun},
      {{"/?"}, Platform::kWindows, Request::kHelp},
      {{"b.net", "/?", "--frob"}, Platform::kWindows, Request::kHelp},
      {{"--", "/?"}, Platform::kWindows, Request::kRun},
      {{"--map", "/?", "b.net"}, Platform::kWindows, Request::kRun},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args) +
                 (c.platform == Platform::kWindows ? " on Windows" : ""));
    EXPECT_EQ(ParseCommandLine(c.args, c.platform).request, c.request);
  }
}

TEST(OptionsTest, UsageMessageNamesTheProblemThenTheHelp) {
  EXPECT_EQ(UsageMessage("NETLIST is required"),
            "tavrino-cli: NETLIST is required\n"
            "Try 'tavrino-cli --help' for more information.\n");
}

// The Windows help is read on Windows alone; both name every option of the table, each its own
// way of asking for help.
TEST(OptionsTest, HelpOfEachSystemNamesEveryOption) {
  for (const Platform platform : {Platform::kPosix, Platform::kWindows}) {
    const std::string help = HelpText(platform);
    SCOPED_TRACE(platform == Platform::kWindows ? "Windows" : "POSIX");
    for (const char* option :
         {"--map=FILE", "--alt=FILE", "--save-map=FILE", "--report=FILE", "--rules=FILE",
          "--save-rules=FILE", "--check", "--quiet", "--help", "--version"}) {
      EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(help.find("/?") != std::string::npos, platform == Platform::kWindows);
    EXPECT_EQ(help.find("tavrino-cli.exe") != std::string::npos, platform == Platform::kWindows);
  }
  // help2man and terminals take it at 80 columns.
  std::istringstream lines(HelpText(Platform::kPosix));
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace
}  // namespace tavrino::cli
