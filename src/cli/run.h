// tavrino-cli's run: the files read, the core's conversion, the files written and the summary.
#pragma once

#include <string_view>

#include "cli/options.h"

namespace tavrino::cli {

// Exit statuses, as the help lists them.
inline constexpr int kDone = 0;
inline constexpr int kFileFailed = 1;
inline constexpr int kUsage = 2;
inline constexpr int kNeedsAttention = 3;

// Reads the netlist, merges the maps (with their revision report), applies the rules, writes
// every output or none, then prints the summary: on standard output, or on standard error when
// an output goes to standard output. Problems of lines are reported on standard error, a
// failure as one line there. Returns the exit status.
int Run(const Options& options);

// Writes `text` to standard output; a failure is reported, and fails the run (kFileFailed).
int PrintToStandardOutput(std::string_view text);

// Writes `text` to standard error, if it can.
void PrintToStandardError(std::string_view text);

}  // namespace tavrino::cli
