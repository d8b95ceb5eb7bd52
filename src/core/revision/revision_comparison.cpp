#include "core/revision/revision_comparison.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>

#include "core/netlist/netlist_reader.h"
#include "core/revision/netlist_nets.h"
#include "core/textfile/byte_hash.h"
#include "core/textfile/text_lines.h"

namespace tavrino {

namespace {

constexpr uint64_t Mix(uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9u;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBu;
  return x ^ (x >> 31);
}

constexpr uint64_t kOdd = 0x9E3779B97F4A7C15u;

// Members of a net summed up by their hashes, in two independent lanes: the same members give the
// same sum in any order, and renaming a member costs a subtraction and an addition, however long
// the net. A ground net of a big board has tens of thousands of members.
struct MemberSum {
  uint64_t a = 0;
  uint64_t b = 0;

  MemberSum& operator+=(MemberSum other) {
    a += other.a;
    b += other.b;
    return *this;
  }
  MemberSum& operator-=(MemberSum other) {
    a -= other.a;
    b -= other.b;
    return *this;
  }
};

uint64_t ReferenceHash(std::string_view reference) { return HashBytes(reference); }
uint64_t PinHash(std::string_view pin) { return HashBytes(pin, kByteHashStart ^ kOdd); }

// What stands for a component's own reference among the members of its nets, so that a pin
// joined to another of its own pins reads the same under the old reference and the new.
constexpr uint64_t kOwnReferenceHash = Mix(kOdd);

MemberSum MemberHash(uint64_t reference, uint64_t pin) {
  const uint64_t pin_mix = Mix(pin);
  return {Mix(reference ^ pin_mix), Mix(reference + ((pin_mix << 17) | (pin_mix >> 47)) + kOdd)};
}

// The references of the few components that may have been renumbered, found by their hashes
// among the hundreds of thousands of members of a netlist's nets.
class ReferenceIndex {
 public:
  ReferenceIndex() : slots_(16) {}

  // The number of `reference` (its hash `hash`), added when it is not there yet.
  int Add(std::string_view reference, uint64_t hash) {
    if (2 * (references_.size() + 1) > slots_.size()) Grow();
    Slot& slot = slots_[Probe(reference, hash)];
    if (slot.index < 0) {
      slot = {hash, static_cast<int>(references_.size())};
      references_.push_back(reference);
    }
    return slot.index;
  }
  // The number of `reference`, or -1.
  int Find(std::string_view reference, uint64_t hash) const {
    return slots_[Probe(reference, hash)].index;
  }
  int Size() const { return static_cast<int>(references_.size()); }

 private:
  struct Slot {
    uint64_t hash = 0;
    int index = -1;
  };

  size_t Probe(std::string_view reference, uint64_t hash) const {
    const size_t mask = slots_.size() - 1;
    size_t i = FoldHash(hash) & mask;
    while (slots_[i].index >= 0 &&
           (slots_[i].hash != hash || !SameBytes(references_[slots_[i].index], reference))) {
      i = (i + 1) & mask;
    }
    return i;
  }
  void Grow() {
    std::vector<Slot> old(2 * slots_.size());
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.index < 0) continue;
      size_t i = FoldHash(slot.hash) & mask;
      while (slots_[i].index >= 0) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::vector<std::string_view> references_;
};

// The rows of a table by their references (RefDes without the blanks around it): the first
// row of each, and from each row the next with the same reference.
class ReferenceRows {
 public:
  explicit ReferenceRows(const ComponentTable& table)
      : table_(table), next_row_(static_cast<size_t>(table.RowCount()), 0) {
    size_t capacity = 16;
    while (capacity < 2 * next_row_.size()) capacity *= 2;
    slots_.resize(capacity);
    mask_ = capacity - 1;
    // From the last row to the first, so that each slot ends up naming the first row.
    for (int row = table.RowCount() - 1; row >= 1; --row) {
      const std::string_view reference = ReferenceOf(row);
      const uint32_t hash = HashShortBytes(reference);
      Slot& slot = slots_[Probe(reference, hash)];
      next_row_[static_cast<size_t>(row)] = slot.row;
      slot = {hash, row};
    }
  }

  // The first row with `reference`, or 0.
  int FirstRow(std::string_view reference) const {
    return slots_[Probe(reference, HashShortBytes(reference))].row;
  }
  // The next row with the reference of `row`, or 0.
  int NextRow(int row) const { return next_row_[static_cast<size_t>(row)]; }

 private:
  struct Slot {
    uint32_t hash = 0;
    int row = 0;  // 0: free
  };

  std::string_view ReferenceOf(int row) const {
    return WithoutOuterBlanks(table_.Cell(kRefDes, row));
  }
  size_t Probe(std::string_view reference, uint32_t hash) const {
    size_t i = hash & mask_;
    while (slots_[i].row != 0 &&
           (slots_[i].hash != hash || !SameBytes(ReferenceOf(slots_[i].row), reference))) {
      i = (i + 1) & mask_;
    }
    return i;
  }

  const ComponentTable& table_;
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  std::vector<int> next_row_;
};

// The components of one netlist whose references the other netlist has not: renumbered, deleted
// or added ones. Their pins are left out of the nets as long as nothing is known of them.
struct OneSided {
  struct Component {
    int rows = 0;  // with its reference
    int row = 0;
    uint64_t own = 0;  // ReferenceHash
  };

  void Add(std::string_view reference, int row) {
    const uint64_t hash = ReferenceHash(reference);
    const size_t number = static_cast<size_t>(index.Add(reference, hash));
    if (number == components.size()) components.push_back({0, row, hash});
    ++components[number].rows;
  }
  // The number of a component with `reference` that names one row, or -1.
  int Find(std::string_view reference) const {
    const int number = index.Find(reference, ReferenceHash(reference));
    return number >= 0 && components[static_cast<size_t>(number)].rows == 1 ? number : -1;
  }

  ReferenceIndex index;
  std::vector<Component> components;
};

// One netlist's nets as the comparison sees them: each net's members summed up, those of
// one-sided components left out, and the pins of those, by component and net.
struct NetSide {
  struct Pin {
    int component;  // the number in OneSided
    int net;
    uint64_t pin;  // PinHash
  };

  // Puts the pins of one-sided component `component` into their nets, under the reference of
  // hash `reference`.
  void Add(int component, uint64_t reference) {
    const size_t end = first_pin[static_cast<size_t>(component) + 1];
    for (size_t i = first_pin[static_cast<size_t>(component)]; i < end; ++i) {
      const size_t net = static_cast<size_t>(pins[i].net);
      nets[net] += MemberHash(reference, pins[i].pin);
      ++sizes[net];
    }
  }

  std::vector<MemberSum> nets;
  std::vector<uint32_t> sizes;
  std::vector<Pin> pins;
  std::vector<size_t> first_pin;  // by component, and one behind the last
};

NetSide ReadNetSide(std::string_view netlist, const OneSided& one_sided) {
  NetSide side;
  ReadNets(netlist, [&](int net, std::string_view reference, std::string_view pin) {
    const size_t at = static_cast<size_t>(net);
    if (at >= side.nets.size()) {
      side.nets.resize(at + 1);
      side.sizes.resize(at + 1);
    }
    const uint64_t reference_hash = ReferenceHash(reference);
    const uint64_t pin_hash = PinHash(pin);
    const int component = one_sided.index.Find(reference, reference_hash);
    if (component >= 0) {
      side.pins.push_back({component, net, pin_hash});
    } else {
      side.nets[at] += MemberHash(reference_hash, pin_hash);
      ++side.sizes[at];
    }
  });
  std::stable_sort(side.pins.begin(), side.pins.end(),
                   [](const NetSide::Pin& x, const NetSide::Pin& y) {
                     return std::tie(x.component, x.net) < std::tie(y.component, y.net);
                   });
  side.first_pin.assign(one_sided.components.size() + 1, 0);
  for (const NetSide::Pin& pin : side.pins) ++side.first_pin[static_cast<size_t>(pin.component)];
  size_t first = 0;
  for (size_t& count : side.first_pin) first += std::exchange(count, first);
  return side;
}

// A component's connections in one hash: the same for the same "other members of the net on
// each pin". The pins of a two-pin component may be swapped (a resistor or a capacitor drawn the
// other way round joins the same nets); those of any other count by name, so that a transistor
// whose collector and emitter changed places is another circuit.
struct Connections {
  uint64_t a = 0;
  uint64_t b = 0;
  bool to_others = false;  // some pin shares a net with a member that both netlists have
};

// The connections of one-sided component `component` of `side`.
Connections ConnectionsOf(const NetSide& side, int component) {
  Connections connections;
  const size_t begin = side.first_pin[static_cast<size_t>(component)];
  const size_t end = side.first_pin[static_cast<size_t>(component) + 1];
  const bool pins_may_swap = end - begin <= 2;
  uint64_t pins = 0;
  for (size_t i = begin; i < end;) {
    const size_t net = static_cast<size_t>(side.pins[i].net);
    size_t net_end = i;
    MemberSum as_own;
    for (; net_end < end && static_cast<size_t>(side.pins[net_end].net) == net; ++net_end) {
      as_own += MemberHash(kOwnReferenceHash, side.pins[net_end].pin);
    }
    const uint64_t size = side.sizes[net] + (net_end - i) - 1;
    connections.to_others |= side.sizes[net] > 0;
    for (; i < net_end; ++i) {
      MemberSum others = side.nets[net];
      others += as_own;
      others -= MemberHash(kOwnReferenceHash, side.pins[i].pin);
      const uint64_t pin = pins_may_swap ? 0 : side.pins[i].pin;
      connections.a += Mix(others.a ^ Mix(size) ^ pin);
      connections.b += Mix(others.b + size * kOdd + Mix(pin));
      ++pins;
    }
  }
  connections.a = Mix(connections.a ^ pins);
  connections.b = Mix(connections.b + pins * kOdd);
  return connections;
}

struct GoneCandidate {
  const GoneComponent* gone;
  int component;  // in the earlier netlist's OneSided
};

struct NewCandidate {
  const NewComponent* added;
  int component;  // in the table's OneSided
};

// A candidate as a round of the matching sorts it: by what must be equal for a fit, then gone
// before new, each in the order of its list.
struct Fit {
  uint64_t a;
  uint64_t b;
  std::string_view footprint;
  std::string_view remark;
  bool is_new;
  int index;

  auto Key() const { return std::tie(a, b, footprint, remark); }
  bool operator<(const Fit& other) const {
    return std::tie(a, b, footprint, remark, is_new, index) <
           std::tie(other.a, other.b, other.footprint, other.remark, other.is_new, other.index);
  }
};

// Where the fits of one group end, from `begin` on, and where its new candidates begin.
struct FitGroup {
  size_t first_new;
  size_t end;
};
FitGroup GroupAt(const std::vector<Fit>& fits, size_t begin) {
  FitGroup group{begin, begin};
  for (; group.end < fits.size() && fits[group.end].Key() == fits[begin].Key(); ++group.end) {
    group.first_new += !fits[group.end].is_new;
  }
  return group;
}

void FindRenumbered(const ComponentTable& earlier, std::string_view earlier_netlist,
                    const OneSided& before, std::string_view netlist, const ComponentTable& table,
                    const OneSided& now, const RevisionReport& report, RevisionComparison& result) {
  std::vector<GoneCandidate> gone;
  for (const GoneComponent& component : report.gone_components) {
    if (HasNoPart(component.part) || IsMarkedNew(component.part)) continue;
    const int found = before.Find(WithoutOuterBlanks(component.reference));
    if (found < 0) continue;
    const int row = before.components[static_cast<size_t>(found)].row;
    if (ReferenceAsShown(earlier.Cell(kRefDes, row)) != component.reference ||
        WithoutOuterBlanks(earlier.Cell(kFootPrint, row)) != component.footprint) {
      continue;
    }
    gone.push_back({&component, found});
  }
  std::vector<NewCandidate> added;
  for (const NewComponent& component : report.new_components) {
    if (component.row < 1 || component.row >= table.RowCount()) continue;
    if (!HasNoPart(table.Cell(kPart, component.row))) continue;
    const int found = now.Find(WithoutOuterBlanks(table.Cell(kRefDes, component.row)));
    if (found >= 0) added.push_back({&component, found});
  }
  if (gone.empty() || added.empty()) return;

  NetSide earlier_nets = ReadNetSide(earlier_netlist, before);
  NetSide nets = ReadNetSide(netlist, now);
  std::vector<uint8_t> gone_taken(gone.size(), 0);
  std::vector<uint8_t> new_taken(added.size(), 0);
  std::vector<Fit> fits;
  for (;;) {
    fits.clear();
    for (size_t g = 0; g < gone.size(); ++g) {
      if (gone_taken[g]) continue;
      const Connections connections = ConnectionsOf(earlier_nets, gone[g].component);
      if (!connections.to_others) continue;
      const int row = before.components[static_cast<size_t>(gone[g].component)].row;
      fits.push_back({connections.a, connections.b, earlier.Cell(kFootPrint, row),
                      earlier.Cell(kRemark, row), false, static_cast<int>(g)});
    }
    for (size_t n = 0; n < added.size(); ++n) {
      if (new_taken[n]) continue;
      const Connections connections = ConnectionsOf(nets, added[n].component);
      if (!connections.to_others) continue;
      const int row = added[n].added->row;
      fits.push_back({connections.a, connections.b, table.Cell(kFootPrint, row),
                      table.Cell(kRemark, row), true, static_cast<int>(n)});
    }
    std::sort(fits.begin(), fits.end());

    bool found = false;
    for (size_t begin = 0; begin < fits.size();) {
      const FitGroup group = GroupAt(fits, begin);
      if (group.first_new - begin == 1 && group.end - group.first_new == 1) {
        found = true;
        const size_t g = static_cast<size_t>(fits[begin].index);
        const size_t n = static_cast<size_t>(fits[group.first_new].index);
        gone_taken[g] = new_taken[n] = 1;
        // From now on both netlists' nets have the component, under its new reference.
        const uint64_t reference = now.components[static_cast<size_t>(added[n].component)].own;
        earlier_nets.Add(gone[g].component, reference);
        nets.Add(added[n].component, reference);
        const GoneComponent& old = *gone[g].gone;
        const NewComponent& component = *added[n].added;
        result.renumbered.push_back({component.row, old.line_number, old.reference,
                                     component.reference, component.footprint, old.part});
      }
      begin = group.end;
    }
    if (found) continue;

    for (size_t begin = 0; begin < fits.size();) {
      const FitGroup group = GroupAt(fits, begin);
      if (group.first_new != begin && group.first_new != group.end) {
        AmbiguousRenumbering ambiguous;
        ambiguous.footprint = WithoutOuterBlanks(fits[begin].footprint);
        for (size_t i = begin; i < group.first_new; ++i) {
          const GoneComponent& old = *gone[static_cast<size_t>(fits[i].index)].gone;
          ambiguous.old_references.push_back(old.reference);
          ambiguous.line_numbers.push_back(old.line_number);
          ambiguous.parts.push_back(old.part);
        }
        for (size_t i = group.first_new; i < group.end; ++i) {
          const NewComponent& component = *added[static_cast<size_t>(fits[i].index)].added;
          ambiguous.new_references.push_back(component.reference);
          ambiguous.rows.push_back(component.row);
        }
        result.ambiguous.push_back(std::move(ambiguous));
      }
      begin = group.end;
    }
    break;
  }
  std::sort(result.renumbered.begin(), result.renumbered.end(),
            [](const Renumbering& x, const Renumbering& y) { return x.row < y.row; });
  std::sort(result.ambiguous.begin(), result.ambiguous.end(),
            [](const AmbiguousRenumbering& x, const AmbiguousRenumbering& y) {
              return x.rows.front() < y.rows.front();
            });
}

std::string ValueOrNone(const std::string& remark) { return remark.empty() ? "no value" : remark; }

template <class Entry, class Describe>
void AppendList(std::string_view title, const std::vector<Entry>& entries, Describe describe,
                std::string& out) {
  if (entries.empty()) return;
  out.append("\r\n").append(title).append(": ").append(std::to_string(entries.size()));
  out.append("\r\n");
  for (const Entry& entry : entries) {
    out.append("  ");
    AppendText(out, describe(entry));
    out.append("\r\n");
  }
}

}  // namespace

RevisionComparison CompareWithEarlier(std::string_view earlier_netlist, std::string_view netlist,
                                      const ComponentTable& table, const RevisionReport& report) {
  RevisionComparison result;
  ComponentTable earlier;
  if (ReadNetlist(SharedBytes(nullptr, earlier_netlist), earlier) == 0) return result;
  const ReferenceRows earlier_rows(earlier);
  OneSided now;
  for (int row = 1; row < table.RowCount(); ++row) {
    const std::string_view refdes = table.Cell(kRefDes, row);
    const std::string_view reference = WithoutOuterBlanks(refdes);
    const int first = earlier_rows.FirstRow(reference);
    if (first == 0) {
      if (!reference.empty()) now.Add(reference, row);
      continue;
    }
    if (table.PartStateOf(row) != PartState::kNamed) continue;
    const std::string_view footprint = table.Cell(kFootPrint, row);
    for (int earlier_row = first; earlier_row != 0;
         earlier_row = earlier_rows.NextRow(earlier_row)) {
      if (!SameBytes(earlier.Cell(kRefDes, earlier_row), refdes) ||
          !SameBytes(earlier.Cell(kFootPrint, earlier_row), footprint)) {
        continue;
      }
      const std::string_view old_remark = WithoutOuterBlanks(earlier.Cell(kRemark, earlier_row));
      const std::string_view new_remark = WithoutOuterBlanks(table.Cell(kRemark, row));
      if (old_remark != new_remark) {
        result.value_changes.push_back({row, std::string(ReferenceAsShown(refdes)),
                                        std::string(WithoutOuterBlanks(footprint)),
                                        std::string(old_remark), std::string(new_remark),
                                        std::string(table.Cell(kPart, row))});
      }
      break;
    }
  }
  if (now.components.empty()) return result;
  const ReferenceRows rows(table);
  OneSided before;
  for (int row = 1; row < earlier.RowCount(); ++row) {
    const std::string_view reference = WithoutOuterBlanks(earlier.Cell(kRefDes, row));
    if (!reference.empty() && rows.FirstRow(reference) == 0) before.Add(reference, row);
  }
  FindRenumbered(earlier, earlier_netlist, before, netlist, table, now, report, result);
  return result;
}

std::vector<PartChange> CarryRenumbered(const ComponentTable& table,
                                        const RevisionComparison& comparison) {
  std::vector<PartChange> changes;
  for (const Renumbering& renumbering : comparison.renumbered) {
    if (renumbering.row < 1 || renumbering.row >= table.RowCount()) continue;
    const std::string_view part = table.Cell(kPart, renumbering.row);
    if (!HasNoPart(part)) continue;
    changes.push_back({renumbering.row, std::string(part), renumbering.part});
  }
  return changes;
}

std::string DescribeEntry(const ValueChange& change) {
  return change.reference + " " + ValueOrNone(change.old_remark) + " -> " +
         ValueOrNone(change.new_remark) + ", part " + change.part + " kept";
}

std::string DescribeEntry(const Renumbering& renumbering, bool carried) {
  return renumbering.old_reference + " -> " + renumbering.new_reference + " (part " +
         renumbering.part + (carried ? " carried)" : " not carried)");
}

std::string DescribeEntry(const AmbiguousRenumbering& renumbering) {
  const auto joined = [](const std::vector<std::string>& texts) {
    std::string text;
    for (const std::string& each : texts) text += (text.empty() ? "" : ", ") + each;
    return text;
  };
  std::string text =
      joined(renumbering.old_references) + " -> " + joined(renumbering.new_references) + " (";
  const std::vector<std::string>& parts = renumbering.parts;
  if (std::all_of(parts.begin(), parts.end(), [&](const auto& p) { return p == parts.front(); })) {
    return text + "part " + (parts.empty() ? std::string() : parts.front()) + " not carried)";
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    text += (i == 0 ? "" : ", ") + renumbering.old_references[i] + " had " + parts[i];
  }
  return text + "; not carried)";
}

bool IsCarried(const ComponentTable& table, const Renumbering& renumbering) {
  return renumbering.row >= 1 && renumbering.row < table.RowCount() &&
         table.Cell(kPart, renumbering.row) == renumbering.part;
}

void WriteRevisionComparison(const RevisionComparison& comparison, std::string_view earlier_name,
                             const ComponentTable& table, std::string& out) {
  out.append("\r\nCompared with the earlier netlist ");
  AppendText(out, earlier_name);
  out.append("\r\n");
  AppendList(
      kValueChangesTitle, comparison.value_changes,
      [](const ValueChange& change) { return DescribeEntry(change); }, out);
  AppendList(
      kRenumberedTitle, comparison.renumbered,
      [&](const Renumbering& renumbering) {
        return DescribeEntry(renumbering, IsCarried(table, renumbering));
      },
      out);
  AppendList(
      kAmbiguousTitle, comparison.ambiguous,
      [](const AmbiguousRenumbering& renumbering) { return DescribeEntry(renumbering); }, out);
}

}  // namespace tavrino
