/*
 * Draws made-up boards from weighted component families and writes them as netlist, map and rules
 * text. MakeComponents draws the list, and AppendNetlist and AppendMap write it out with further
 * draws from the same Random, so an added, dropped or moved draw changes everything drawn after
 * it. MakeRulesFile draws nothing and walks the Families table instead. MakeRenumberedRevision
 * edits a copy of the list and replays the net draws on it, which keeps the connections equal.
 */
#include "board_generator.h"

#include <random>
#include <string_view>
#include <vector>

namespace tavrino::bench {
namespace {

// One kind of component: its reference letter, how many pins it has, the footprints and values it
// comes in, how often it appears on a board and how many of it a netlist lists in a row under one
// footprint.
struct Family {
  std::string_view prefix;
  int pins;
  // The weights add up to 100, so each is the percentage of runs the family gets, not of
  // components: long runs raise its share.
  int weight;
  int longest_run;
  std::vector<std::string_view> footprints;
  std::vector<std::string_view> values;
};

const std::vector<Family>& Families() {
  // clang-format off
  static const std::vector<Family> families = {
      {"R", 2, 35, 12, {"R0402", "R0603", "R0805", "R1206"},
       {"10k", "4k7", "100R", "1k", "22R", "0R", "47k"}},
      {"C", 2, 30, 12, {"C0402", "C0603", "C0805", "C1206", "CAP-EL-6.3X5.4"},
       {"100nF", "10uF/16V", "1nF", "22pF", "4.7uF"}},
      {"U", 16, 12, 3,
       {"SO8", "SO14", "SO16", "TSSOP20", "QFP44", "LQFP100", "QFN32", "BGA256", "DIP14", "SOT23-5"},
       {"74HC00", "LM358", "STM32F407VG", "MAX232", "24LC256", "TPS62130"}},
      {"D", 2, 8, 4, {"SOD123", "SMA", "SMB", "LED0805"}, {"1N4148", "SS34", "green"}},
      {"Q", 3, 6, 3, {"SOT23", "SOT223", "TO220"}, {"BC847", "IRLML6402"}},
      {"L", 2, 3, 2, {"L0805", "L1210", "CD54"}, {"10uH", "4.7uH"}},
      {"J", 10, 4, 2, {"HDR1X4", "HDR2X5", "USB-B", "RJ45-8P"}, {"CONN"}},
      {"Y", 2, 2, 1, {"HC49", "XTAL-3225"}, {"8MHz", "32.768kHz"}},
  };
  // clang-format on
  return families;
}

struct Component {
  std::string reference;  // without the blank the netlist puts before it
  // An index into Families(); footprint and value are indexes into that family's own lists.
  int family;
  int footprint;
  int value;  // -1: the line has no remark
};

// The standard fixes the numbers mt19937 gives but not those of its distributions, so the plain
// remainder keeps boards the same everywhere. The bound must be above 0. A copy goes on from the
// same place in the sequence.
class Random {
 public:
  explicit Random(std::uint32_t start_value) : engine_(start_value) {}
  // A whole number in [0, bound).
  int Below(int bound) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(bound)); }

 private:
  std::mt19937 engine_;
};

std::vector<Component> MakeComponents(int count, Random& random) {
  const std::vector<Family>& families = Families();
  int total_weight = 0;
  for (const Family& family : families) total_weight += family.weight;
  // The highest number given so far in each family; references count up from 1 per prefix.
  std::vector<int> numbers(families.size(), 0);

  std::vector<Component> components;
  components.reserve(count);
  while (static_cast<int>(components.size()) < count) {
    // Taking off weights until the rest fits finds the family: a pick of 70 loses 35 for R and 30
    // for C, and the 5 left is below 12, so f stops at 2, which is U.
    int pick = random.Below(total_weight);
    int f = 0;
    while (pick >= families[f].weight) pick -= families[f++].weight;
    const Family& family = families[f];
    const int footprint = random.Below(static_cast<int>(family.footprints.size()));
    // The whole run shares one footprint while each component draws its own value. The last run is
    // cut off at count.
    const int run = 1 + random.Below(family.longest_run);
    for (int i = 0; i < run && static_cast<int>(components.size()) < count; ++i) {
      Component c;
      c.family = f;
      c.footprint = footprint;
      c.value = random.Below(10) == 0 ? -1 : random.Below(static_cast<int>(family.values.size()));
      // Now and then a schematic names two components alike.
      const bool twin = numbers[f] > 0 && random.Below(1000) == 0;
      // A twin takes a number already given and leaves the counter alone: after R40 it draws 1 to
      // 40, and the next ordinary resistor is still R41.
      const int number = twin ? 1 + random.Below(numbers[f]) : ++numbers[f];
      c.reference = std::string(family.prefix) + std::to_string(number);
      components.push_back(std::move(c));
    }
  }
  return components;
}

std::string_view FootprintOf(const Component& c) {
  return Families()[c.family].footprints[c.footprint];
}

// The part a component was given: its footprint and value joined by "_".
std::string PartOf(const Component& c) {
  std::string part(FootprintOf(c));
  part += '_';
  // Without a remark the part is, for example, R0402_X, while the any-remark rule of MakeRulesFile
  // gives R0402_ANY.
  part += c.value >= 0 ? Families()[c.family].values[c.value] : std::string_view("X");
  return part;
}

void AppendNetlist(const std::vector<Component>& components, Random& random, std::string& out,
                   char net_letter = 'N') {
  out += "( OrCAD netlist of a generated board )\r\n";
  out += "( " + std::to_string(components.size()) + " components )\r\n";
  out += "PARTS\r\n";
  for (size_t i = 0; i < components.size(); ++i) {
    const Component& c = components[i];
    // Neighbouring runs that happen to draw the same family and footprint join here, so a printed
    // run can exceed longest_run.
    const bool continues =
        i > 0 && components[i - 1].family == c.family && components[i - 1].footprint == c.footprint;
    if (continues) {
      out += "      ";
    } else {
      out += FootprintOf(c);
      out += " = ";
    }
    out += c.reference;
    if (c.value >= 0) {
      out += ';';
      out += Families()[c.family].values[c.value];
    }
    out += "\r\n";
  }
  out += "\r\n";

  // About one net for every component, each joining two to six pins; long nets go on over
  // indented lines.
  out += "NETS\r\n";
  const int nets = static_cast<int>(components.size());
  const int count = static_cast<int>(components.size());
  for (int net = 1; net <= nets; ++net) {
    std::string line(1, net_letter);
    // Adding 100000 and dropping the first digit pads with zeros: net 42 becomes 100042, then
    // 00042.
    line += std::to_string(100000 + net).substr(1);
    line += " =";
    const int pins = 2 + random.Below(5);
    for (int pin = 0; pin < pins; ++pin) {
      const Component& c = components[random.Below(count)];
      std::string node = c.reference;
      node += '.';
      node += std::to_string(1 + random.Below(Families()[c.family].pins));
      // The test leaves out the comma and blank still to come, so a line can reach 62 characters
      // before its closing comma. That comma already separates the nodes, so the new line starts
      // without one.
      if (line.size() + node.size() > 60) {
        out += line;
        out += ",\r\n";
        line = "        ";
      } else if (pin > 0) {
        line += ',';
      }
      line += ' ';
      line += node;
    }
    out += line;
    out += "\r\n";
  }
}

// A map line as the window saves it: the cells as the netlist reader fills them (a blank before
// the reference, the blank before "=" kept behind the footprint).
void AppendMapLine(std::string_view reference, std::string_view part, std::string_view footprint,
                   std::string& out) {
  out += ' ';
  out += reference;
  out += '=';
  out += part;
  out += "  :";
  out += footprint;
  out += " \r\n";
}

// Of 100 draws about 85 give a matching line and 5 each a changed footprint, a gone reference and
// a repeat. Lines are held back until the end so that a repeat can copy an earlier one.
int AppendMap(const std::vector<Component>& components, Random& random, std::string& out) {
  const std::vector<Family>& families = Families();
  std::vector<std::string> lines;
  lines.reserve(components.size());
  size_t next = 0;
  while (lines.size() < components.size()) {
    const int kind = random.Below(100);
    std::string line;
    // While there is nothing to repeat, a draw of 95 or more falls through to the gone reference.
    if (kind >= 95 && !lines.empty()) {
      line = lines[random.Below(static_cast<int>(lines.size()))];  // saved twice
    } else if (kind >= 90) {
      // No family has the prefix X, so this matches no component.
      std::string gone("X");
      gone += std::to_string(1 + random.Below(1000000));
      AppendMapLine(gone, "GONE", "SO8", line);
    } else {
      const Component& c = components[next];
      // Only lines about a component move this on, so each line of another kind leaves one more
      // component at the end of the list without a line.
      next = (next + 1) % components.size();
      const Family& family = families[c.family];
      const std::string part = PartOf(c);
      std::string_view footprint = FootprintOf(c);
      if (kind >= 85) {  // the footprint has changed since the map was saved
        // The family's next footprint, wrapping at the end: R0402 becomes R0603, and R1206 becomes
        // R0402. The part keeps the old footprint in its name.
        const int other = (c.footprint + 1) % static_cast<int>(family.footprints.size());
        footprint = other == c.footprint ? std::string_view("OLD") : family.footprints[other];
      }
      AppendMapLine(c.reference, part, footprint, line);
    }
    lines.push_back(std::move(line));
  }
  for (const std::string& line : lines) out += line;
  return static_cast<int>(lines.size());
}

// A rule line whose part is the footprint and `part_suffix` joined by "_".
void AppendRule(std::string_view footprint, std::string_view remark, std::string_view part_suffix,
                std::string& out) {
  out += footprint;
  out += '\t';
  out += remark;
  out += '\t';
  out += footprint;
  out += '_';
  out += part_suffix;
  out += "\r\n";
}

}  // namespace

std::string MakeRulesFile(int rules) {
  std::string out;
  int written = 0;
  auto add = [&](std::string_view footprint, std::string_view remark, std::string_view suffix) {
    // Once enough rules are written further calls do nothing, so the loops below can simply run to
    // their end.
    if (written == rules) return;
    AppendRule(footprint, remark, suffix, out);
    ++written;
  };
  for (const Family& family : Families()) {
    for (std::string_view footprint : family.footprints) {
      for (std::string_view value : family.values) add(footprint, value, value);
    }
  }
  for (const Family& family : Families()) {
    for (std::string_view footprint : family.footprints) add(footprint, "*", "ANY");
  }
  // The table yields 145 rules with a value and 35 for any remark, and each round here adds 35
  // more: a file of 10,000 rules ends during round 281, at V281.
  for (int n = 1; written < rules; ++n) {
    std::string value("V");
    value += std::to_string(n);
    for (const Family& family : Families()) {
      for (std::string_view footprint : family.footprints) add(footprint, value, value);
    }
  }
  return out;
}

Board MakeBoard(int components, std::uint32_t start_value) {
  Random random(start_value);
  const std::vector<Component> list = MakeComponents(components, random);
  Board board;
  board.components = components;
  // The netlist has to come before the map: MakeRenumberedRevision draws in this order too, which
  // is why its earlier netlist equals this one for the same arguments.
  AppendNetlist(list, random, board.netlist);
  board.map_lines = AppendMap(list, random, board.map);
  return board;
}

RenumberedRevision MakeRenumberedRevision(int components, int renumbered, int values,
                                          std::uint32_t start_value) {
  Random random(start_value);
  const std::vector<Component> list = MakeComponents(components, random);
  // The later nets are drawn as the earlier ones were: the same pins of the same components.
  Random same_nets = random;
  RenumberedRevision revision;
  revision.components = components;
  revision.renumbered = renumbered;
  revision.values = values;
  AppendNetlist(list, random, revision.earlier_netlist);
  for (const Component& c : list) {
    AppendMapLine(c.reference, PartOf(c), FootprintOf(c), revision.earlier_map);
  }

  std::vector<Component> later = list;
  std::vector<int> order(list.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Picking from a sequence of its own leaves same_nets at the place where the earlier nets began.
  Random picks(start_value + 1);
  // A Fisher-Yates shuffle makes order a random permutation, so the two loops below change
  // different components: the first entries get new references, the next ones new values.
  for (size_t i = order.size(); i > 1; --i) {
    std::swap(order[i - 1], order[static_cast<size_t>(picks.Below(static_cast<int>(i)))]);
  }
  for (int i = 0; i < renumbered && i < components; ++i) {
    Component& c = later[order[i]];
    // Numbers from 500000 up clash with none from MakeComponents while a family has fewer than
    // 500,000 components.
    c.reference = std::string(Families()[c.family].prefix) + std::to_string(500000 + i);
  }
  for (int i = renumbered; i < renumbered + values && i < components; ++i) {
    Component& c = later[order[i]];
    // Steps to the next value, and from the last to none: of seven resistor values 5 goes to 6, 6
    // to -1 and -1 to 0. A family with a single value still changes.
    c.value = c.value + 1 < static_cast<int>(Families()[c.family].values.size()) ? c.value + 1 : -1;
  }
  // The net draws depend on the length of the list and the families, not on references or values,
  // so the edits above leave every pin choice as it was.
  AppendNetlist(later, same_nets, revision.netlist, 'M');
  return revision;
}

}  // namespace tavrino::bench
