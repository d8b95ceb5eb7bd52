/*
 * Turns the steps of one map merge into a revision report while leaving the table untouched. The
 * shared merge loop drives a visitor, which queues the Part changes and keeps the last state of
 * each row. A pass over the rows afterwards sorts them into parts given back, changed footprints
 * and new components; entries for gone components and unread lines are made during the merge
 * itself. The text functions then need only the finished report, which owns its strings.
 */
#include "core/mapfile/revision_report.h"

#include <utility>

#include "core/mapfile/map_merge.h"
#include "core/textfile/text_lines.h"

namespace tavrino {

namespace {

// Where each row stands once the merge is over: not reached, reached by a line of its
// footprint, or marked NEW by a line (an index into the marks).
constexpr int kNotReached = -1;
constexpr int kGivenAPart = -2;
// The line had the row's footprint, but its part was blank or already marked NEW. Such a row is
// neither counted as a part back nor listed. All three states are negative, so they can't collide
// with mark indices, which start at 0.
constexpr int kGivenNoPart = -3;

struct NewMark {
  int line_number;
  std::string footprint;
  std::string part;
};

// At most kShownLineBytes of the line. A cut inside a UTF-8 character moves back to its start,
// so that the report stays readable text.
std::string ShownLine(std::string_view line) {
  if (line.size() <= kShownLineBytes) return std::string(line);
  // The line is longer than 60 bytes here, so line[60] exists. With a two-byte character at bytes
  // 59 and 60, the cut moves back to 59 and the result is 59 bytes plus "...".
  size_t cut = kShownLineBytes;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  return std::string(line.substr(0, cut)) + "...";
}

struct ReportMerge : map_merge::ProblemList {
  explicit ReportMerge(const ComponentTable& table)
      : changes(table), state_of_row(static_cast<size_t>(table.RowCount()), kNotReached) {}

  void Matched(int row, const MapRecord& record, int) {
    changes.Write(row, record.part);
    const bool is_part = !HasNoPart(record.part) && !IsMarkedNew(record.part);
    state_of_row[static_cast<size_t>(row)] = is_part ? kGivenAPart : kGivenNoPart;
  }
  void MarkedNew(int row, const MapRecord& record, int line_number) {
    changes.Write(row, kNewMark);
    // Taken before the push_back, so the size is the index the new mark is about to get.
    state_of_row[static_cast<size_t>(row)] = static_cast<int>(marks.size());
    marks.push_back({line_number, std::string(record.footprint), std::string(record.part)});
  }
  void Unsplittable(int line_number, std::string_view line) {
    // This method hides the base's one instead of overriding it, so the base must be called by
    // name or the line would be absent from the merge's problems.
    ProblemList::Unsplittable(line_number, line);
    unread.push_back({line_number, FaultOfMapLine(line), ShownLine(line)});
  }
  void UnknownReference(int line_number, const MapRecord& record) {
    ProblemList::UnknownReference(line_number, record);
    // The problem list keeps the reference as the map has it; this entry keeps the form shown to
    // the designer. The texts are copied because the record only views bytes that may not outlive
    // the merge.
    gone.push_back({line_number, std::string(ReferenceAsShown(record.reference)),
                    std::string(WithoutOuterBlanks(record.footprint)), std::string(record.part)});
  }

  map_merge::ChangeList changes;
  std::vector<int> state_of_row;
  std::vector<NewMark> marks;
  std::vector<GoneComponent> gone;
  std::vector<UnreadLine> unread;
};

// Only a count of 1 takes the singular, so zero reads "0 parts back".
std::string Counted(size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string_view PartOrNone(std::string_view part) { return HasNoPart(part) ? "no part" : part; }

// One list of the report: a blank line, its title and count, its entries indented.
template <class Entry>
void AppendList(std::string_view title, const std::vector<Entry>& entries, std::string& out) {
  out.append("\r\n").append(title).append(": ").append(std::to_string(entries.size()));
  out.append("\r\n");
  // An empty list still gets its title, as in "New: 0". The entry's type picks the DescribeEntry
  // overload.
  for (const Entry& entry : entries) {
    out.append("  ");
    AppendText(out, DescribeEntry(entry));
    out.append("\r\n");
  }
}

}  // namespace

bool RevisionReport::FitsExactly() const {
  // Rows matched by a line without a usable part don't count against the fit, since they enter no
  // list.
  return footprint_changes.empty() && new_components.empty() && gone_components.empty() &&
         unread_lines.empty();
}

RevisionMerge MergeMapFileWithReport(std::string_view map_bytes, const ComponentTable& table) {
  const map_merge::MapLines map(map_bytes);
  ReportMerge merge(table);
  map_merge::Merge(map, table, merge);

  RevisionMerge result;
  result.merge = {merge.changes.Finish(), std::move(merge.problems)};
  RevisionReport& report = result.report;
  // Row 0 is skipped, as in the merge's index, where 0 stands for no row.
  for (int row = 1; row < table.RowCount(); ++row) {
    const int state = merge.state_of_row[static_cast<size_t>(row)];
    const std::string_view reference = ReferenceAsShown(table.Cell(kRefDes, row));
    const std::string_view footprint = WithoutOuterBlanks(table.Cell(kFootPrint, row));
    if (state == kGivenAPart) {
      ++report.parts_back;
    } else if (state == kNotReached) {
      // Rows with an empty RefDes end up here too: the index leaves them out, so no line can reach
      // them.
      report.new_components.push_back({row, std::string(reference), std::string(footprint),
                                       std::string(WithoutOuterBlanks(table.Cell(kRemark, row)))});
    } else if (state >= 0) {
      NewMark& mark = merge.marks[static_cast<size_t>(state)];
      // Moving the part out of the mark is sound because each mark was made for a single row, so
      // no later row reads it.
      report.footprint_changes.push_back({row, mark.line_number, std::string(reference),
                                          std::string(WithoutOuterBlanks(mark.footprint)),
                                          std::string(footprint), std::move(mark.part)});
    }
  }
  report.gone_components = std::move(merge.gone);
  report.unread_lines = std::move(merge.unread);
  return result;
}

std::string DescribeCounts(const RevisionReport& report) {
  return Counted(report.parts_back, "part back", "parts back") + ", " +
         Counted(report.footprint_changes.size(), "footprint changed", "footprints changed") +
         ", " + Counted(report.new_components.size(), "new", "new") + ", " +
         Counted(report.gone_components.size(), "gone", "gone") + ", " +
         Counted(report.unread_lines.size(), "line unread", "lines unread");
}

std::string DescribeEntry(const FootprintChange& change) {
  std::string text = change.reference + ": " + change.old_footprint + " -> " + change.new_footprint;
  if (HasNoPart(change.old_part)) return text + ", had no part";
  return text + ", was " + change.old_part;
}

std::string DescribeEntry(const NewComponent& component) {
  std::string text = component.reference + ": " + component.footprint;
  if (!component.remark.empty()) text += " (" + component.remark + ")";
  return text;
}

std::string DescribeEntry(const GoneComponent& component) {
  return component.reference + ": " + component.footprint + ", " +
         std::string(PartOrNone(component.part)) + " (line " +
         std::to_string(component.line_number) + ")";
}

std::string DescribeEntry(const UnreadLine& line) {
  std::string text = "line " + std::to_string(line.line_number) + ": ";
  text.append(DescribeFault(line.fault));
  if (!line.text.empty()) text += ": \"" + line.text + "\"";
  return text;
}

void WriteRevisionReport(const RevisionReport& report, std::string_view netlist_name,
                         std::string_view map_name, std::string& out) {
  out.append("Revision report: ");
  AppendText(out, map_name);
  out.append(" merged into ");
  AppendText(out, netlist_name);
  out.append("\r\n");
  out.append(DescribeCounts(report)).append("\r\n");
  AppendList(kFootprintChangesTitle, report.footprint_changes, out);
  AppendList(kNewComponentsTitle, report.new_components, out);
  AppendList(kGoneComponentsTitle, report.gone_components, out);
  AppendList(kUnreadLinesTitle, report.unread_lines, out);
}

}  // namespace tavrino
