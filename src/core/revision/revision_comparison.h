#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/mapfile/revision_report.h"
#include "core/table/component_table.h"
#include "core/table/part_change.h"

namespace tavrino {

// What the netlist of the revision a map was saved from (the earlier netlist) says beyond the
// revision report of merging that map into a new netlist. Texts are as the report shows them: a
// reference without the blank before it, footprints and remarks without the blanks around them,
// parts as the map or the table holds them.

// A row whose reference and footprint are those of a component of the earlier netlist, cell for
// cell, but whose remark (its value) is another, and that kept the part the map gave it.
struct ValueChange {
  int row;
  std::string reference;
  std::string footprint;
  std::string old_remark;  // the earlier netlist's; empty when it had none
  std::string new_remark;  // the row's
  std::string part;        // the row's

  bool operator==(const ValueChange&) const = default;
};

// A gone component (a map line whose reference the netlist no longer has) that is a new
// component under another reference: the same footprint and remark, and the same connections.
struct Renumbering {
  int row;          // of the new component
  int line_number;  // of the gone component's map line
  std::string old_reference;
  std::string new_reference;
  std::string footprint;
  std::string part;  // the map line's

  bool operator==(const Renumbering&) const = default;
};

// Gone and new components that fit one another as a Renumbering does, but more than one on a
// side: which is which cannot be told, and no part is carried.
struct AmbiguousRenumbering {
  std::vector<std::string> old_references;  // in map line order
  std::vector<std::string> new_references;  // in row order
  std::vector<int> rows;                    // of new_references
  std::vector<int> line_numbers;            // of old_references
  std::string footprint;
  std::vector<std::string> parts;  // of old_references

  bool operator==(const AmbiguousRenumbering&) const = default;
};

struct RevisionComparison {
  std::vector<ValueChange> value_changes;       // in row order
  std::vector<Renumbering> renumbered;          // in row order
  std::vector<AmbiguousRenumbering> ambiguous;  // in the order of their first rows

  // True when no list has an entry.
  bool IsEmpty() const { return value_changes.empty() && renumbered.empty() && ambiguous.empty(); }

  bool operator==(const RevisionComparison&) const = default;
};

// Compares `table`, read from `netlist` and with the changes of merging a map applied, and
// `report`, the revision report of that merge, with `earlier_netlist`, the netlist the map was
// saved from (the bytes of both whole files). Reads the PARTS rows of the earlier netlist as
// ReadNetlist does and the nets of both (ReadNets). A netlist without PARTS or NETS has nothing
// to compare: the lists that need it stay empty. References are compared as RefDes cells
// without the blanks around them.
//
// Value changes: each row that holds a part (not the no-part marker, not NEW) and whose RefDes
// and FootPrint cells are those of a row of the earlier netlist (the first such), when the two
// remarks differ (blanks around them aside).
//
// Renumberings: a gone component with a part (not the no-part marker, not NEW) whose reference
// names one row of the earlier netlist, with the map line's footprint, and a new component with
// no part whose reference names one row of the table fit when their FootPrint and Remark cells
// are the same and so are their connections: for each pin, the other members of the net on that
// pin (REFERENCE.PIN, the component's own other pins as its own in both). Nets are known by
// their members only, never by their names. The pins count by name, except those of a
// component with two pins, which may be swapped: a resistor drawn the other way round fits. Only
// components that both netlists have (by reference) count as members; a component that one of them
// lacks (renumbered, deleted or added) counts once it is found renumbered, under its new reference.
// A component connected to no such member fits nothing. Where exactly one gone and one new
// component fit, they are a Renumbering; the rest are tried again with what that adds, until no new
// pair is found. Gone and new components that fit one another then, more than one on either side,
// are ambiguous.
RevisionComparison CompareWithEarlier(std::string_view earlier_netlist, std::string_view netlist,
                                      const ComponentTable& table, const RevisionReport& report);

// The changes that give each renumbered component's row the gone component's part, in row order;
// rows whose Part cell is no longer the no-part marker, and rows outside the table, are left
// alone. The table itself is not written (ApplyPartChanges does).
std::vector<PartChange> CarryRenumbered(const ComponentTable& table,
                                        const RevisionComparison& comparison);

// Whether the row of `renumbering` holds the gone component's part: it was carried.
bool IsCarried(const ComponentTable& table, const Renumbering& renumbering);

// The titles of the comparison's lists, in the order it lists them.
inline constexpr std::string_view kValueChangesTitle = "Value changed";
inline constexpr std::string_view kRenumberedTitle = "Renumbered";
inline constexpr std::string_view kAmbiguousTitle = "Renumbered, ambiguous";

// One entry as the comparison lists it:
//   U3 LM358 -> LM393, part LM358_SO8 kept              (an empty remark as "no value")
//   R12 -> R15 (part RES_0805 carried)                  (or "not carried")
//   R12, R13 -> R15 (part RES_0805 not carried)         (when the gone ones share a part)
//   R12, R13 -> R15 (R12 had RES_0805, R13 had RC0805; not carried)
std::string DescribeEntry(const ValueChange& change);
std::string DescribeEntry(const Renumbering& renumbering, bool carried);
std::string DescribeEntry(const AmbiguousRenumbering& renumbering);

// Appends the comparison to a report text that WriteRevisionReport wrote, CR LF line ends: a
// blank line and a line naming the earlier netlist by `earlier_name` (the NamePart of its path),
// "Compared with the earlier netlist board_rev1.net", then each list that has an entry: a blank
// line, its title with its count ("Renumbered: 3"), and one entry a line, indented by two
// blanks. Each renumbered component is said to be carried or not as `table` shows it
// (IsCarried).
void WriteRevisionComparison(const RevisionComparison& comparison, std::string_view earlier_name,
                             const ComponentTable& table, std::string& out);

}  // namespace tavrino
