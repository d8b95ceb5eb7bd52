// tavrino-cli: the netlist conversion of the window, for scripts and CI jobs.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/file_io.h"
#include "mapfile/map_file.h"
#include "netlist/alt_writer.h"
#include "netlist/netlist_reader.h"
#include "table/component_table.h"

namespace {

using tavrino::ComponentTable;

constexpr int kDone = 0;
constexpr int kFileFailed = 1;
constexpr int kUsage = 2;
constexpr int kNeedsAttention = 3;

struct Options {
  std::string netlist;
  std::vector<std::string> maps;
  std::string alt;
  std::string save_map;
  bool check = false;
  bool quiet = false;
};

void Print(std::FILE* to, std::string_view text) { std::fwrite(text.data(), 1, text.size(), to); }

int FileError(std::string_view what, const std::string& path) {
  std::string message = "tavrino-cli: ";
  message.append(what).append(": ").append(path).append("\n");
  Print(stderr, message);
  return kFileFailed;
}

int FileError(const tavrino::FileResult& result) {
  return FileError(tavrino::FailureHeadline(result.status), result.path);
}

// The merge report names the file as it was given and the line by its number, so that
// editors and CI logs can jump to it.
void ReportMapProblems(const std::string& map_path,
                       const std::vector<tavrino::MapLineProblem>& problems) {
  std::string report;
  for (const tavrino::MapLineProblem& problem : problems) {
    report.append(map_path).append(":").append(std::to_string(problem.line_number)).append(": ");
    report.append(tavrino::DescribeProblem(problem)).append("\n");
  }
  Print(stderr, report);
}

// A RefDes cell starts with the blank the netlist puts after "="; the report leaves it out.
std::string_view ForDisplay(std::string_view ref_des) {
  if (!ref_des.empty() && ref_des.front() == ' ') ref_des.remove_prefix(1);
  return ref_des;
}

void PrintSummary(const ComponentTable& table, int components, tavrino::PartCounts counts) {
  std::string out = "Components : " + std::to_string(components) + "\n" +
                    "No parts :" + std::to_string(counts.no_part) + "\n" +
                    "New :" + std::to_string(counts.marked_new) + "\n";
  for (int row = 1; row < table.RowCount(); ++row) {
    const std::string& part = table.Cell(tavrino::kPart, row);
    const char* label = tavrino::HasNoPart(part)     ? "no part"
                        : tavrino::IsMarkedNew(part) ? "NEW"
                                                     : nullptr;
    if (label == nullptr) continue;
    out.append(label).append(": row ").append(std::to_string(row)).append(" ");
    out.append(ForDisplay(table.Cell(tavrino::kRefDes, row))).append(" ");
    out.append(table.Cell(tavrino::kFootPrint, row)).append("\n");
  }
  Print(stdout, out);
}

int Save(const std::string& path, std::string_view bytes) {
  const tavrino::FileResult result = tavrino::SaveFileSafely(path, bytes);
  return result.ok() ? kDone : FileError(result);
}

int Run(const Options& options) {
  // Refused before anything is read or written: the output would destroy the only copy of
  // the netlist that the run reads from.
  for (const std::string* output : {&options.alt, &options.save_map}) {
    if (!output->empty() && tavrino::IsSameFile(*output, options.netlist)) {
      return FileError("refusing to write over the netlist", *output);
    }
  }

  std::string netlist;
  if (auto read = tavrino::ReadWholeFile(options.netlist, netlist); !read.ok()) {
    return FileError(read);
  }
  ComponentTable table(1);
  const int components = tavrino::ReadNetlist(netlist, table);

  for (const std::string& map_path : options.maps) {
    std::string map;
    if (auto read = tavrino::ReadWholeFile(map_path, map); !read.ok()) return FileError(read);
    const auto problems = tavrino::MergeMapFile(map, table);
    if (!options.quiet) ReportMapProblems(map_path, problems);
  }

  if (!options.alt.empty()) {
    std::string alt;
    tavrino::WriteAltNetlist(netlist, table, alt);
    if (int status = Save(options.alt, alt); status != kDone) return status;
  }
  if (!options.save_map.empty()) {
    std::string map;
    tavrino::WriteMapFile(table, map);
    if (int status = Save(options.save_map, map); status != kDone) return status;
  }

  const tavrino::PartCounts counts = tavrino::CountParts(table);
  if (!options.quiet) PrintSummary(table, components, counts);
  if (options.check && counts.no_part + counts.marked_new > 0) return kNeedsAttention;
  return kDone;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Reads an OrCAD netlist, merges map files into it and writes the P-CAD ALT netlist and\n"
      "the map file, byte for byte as the Tavrino window does.",
      "tavrino-cli"};
  Options options;
  app.add_option("NETLIST", options.netlist, "the OrCAD netlist to read")
      ->type_name("")
      ->required();
  app.add_option("-m,--map", options.maps,
                 "merge a map file into the table; may be repeated; merged in the order given")
      ->type_name("FILE")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("-o,--alt", options.alt, "write the ALT netlist")->type_name("FILE");
  app.add_option("-s,--save-map", options.save_map,
                 "write the map file of the table (after every merge)")
      ->type_name("FILE");
  app.add_flag("-c,--check", options.check,
               "exit with status 3 when any component has no part or is marked NEW");
  app.add_flag("-q,--quiet", options.quiet, "print nothing but errors");
  app.set_version_flag("--version", "tavrino-cli " TAVRINO_VERSION, "the program's version");
  app.footer(
      "Exit status: 0 done; 1 a file could not be read or written; 2 usage error;\n"
      "3 --check found components without a part or marked NEW.");
  app.failure_message([](const CLI::App* failed, const CLI::Error& error) {
    return "tavrino-cli: " + std::string(error.what()) + "\n" + failed->help();
  });

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help and version end the run successfully; every other parse error is a usage error.
    const int status = app.exit(error);
    return status == 0 ? kDone : kUsage;
  }
  return Run(options);
}
