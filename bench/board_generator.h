#pragma once

#include <cstdint>
#include <string>

namespace tavrino::bench {

// The generator start value: every run builds byte for byte the same boards.
inline constexpr std::uint32_t kGeneratorStart = 20240817;

// The files of one made-up board of `components` components, as the tools of a design flow write
// them (CR LF line ends).
struct Board {
  int components = 0;
  // An OrCAD netlist: a few header lines, a PARTS section whose footprints are shared by many
  // components, written as a footprint line followed by continuation lines, most with a remark,
  // and a NETS section of about the same size whose nets run over several lines.
  std::string netlist;
  // A map file of exactly `components` lines saved from an earlier revision of the board: most
  // lines match a component, some name a component whose footprint has changed since, some name
  // a reference that is gone, and some repeat an earlier line.
  std::string map;
  int map_lines = 0;
};

Board MakeBoard(int components, std::uint32_t start_value = kGeneratorStart);

// Two revisions of a made-up board: the earlier one as MakeBoard makes its netlist, with the map
// saved from it (a line with a part for every component), and a later one whose netlist has the
// same components and connections but `renumbered` of them under new references, `values` of
// the others with another value (or one where they had none), and nets of other names.
struct RenumberedRevision {
  std::string earlier_netlist;
  std::string earlier_map;
  std::string netlist;
  int components = 0;
  int renumbered = 0;
  int values = 0;
};

RenumberedRevision MakeRenumberedRevision(int components, int renumbered, int values,
                                          std::uint32_t start_value = kGeneratorStart);

// A rules file of `rules` rules (CR LF line ends) for the boards MakeBoard makes: one for every
// footprint and value they use (as many as `rules` allows), then one with any remark for every
// footprint, then rules for values of those footprints that no board has, so that a lookup
// finds its rule among all of them.
std::string MakeRulesFile(int rules);

}  // namespace tavrino::bench
