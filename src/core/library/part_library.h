#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrino {

// Whether the part name `part` fits the footprint `footprint`. The footprint, trimmed of blanks,
// is split into runs of letters and runs of digits (its other characters only end runs); each run
// must be found in the part name, in the footprint's order and without overlap. The part name is
// compared in any case and without its "_", "-", "." and blanks, so "R0805" fits "RES_0805" and
// "RC0805-10K" and "SOT23-5" fits "sot23_5_ti". A digit run matches only a whole run of digits
// of the part name, where a separator between two digits ends a run: "SO8" fits "SO8_LM358" but
// neither "SO80" nor "SO14", and "0805" does not fit "08051". A footprint without letters or
// digits fits no part. Letters are compared in ASCII case; other bytes (UTF-8) as they are.
bool PartFitsFootprint(std::string_view part, std::string_view footprint);

// Where the part names are in a list ordered for a footprint: `names` holds indexes into the
// library's names; those before `given_start` fit the footprint, those from `given_start` to
// `rest_start` are already given to it (and do not fit it), the rest follow.
struct PartOrder {
  std::vector<int> names;
  size_t given_start = 0;
  size_t rest_start = 0;
};

// The part names of a part-file folder, each once, with the forms that fitting and filtering
// compare made once, so that ordering and filtering many names for every row and keystroke stays
// cheap.
class PartLibrary {
 public:
  PartLibrary() = default;
  // Equal names are kept once; the empty name is left out.
  explicit PartLibrary(std::vector<std::string> names);

  // The names by index from 0, in name order.
  int Size() const { return static_cast<int>(names_.size()); }
  const std::string& Name(int index) const { return names_[index]; }

  // Every name in three tiers: those that fit `footprint`, then those of `given` (the parts the
  // board or the last map gives that footprint, compared in any case) that do not, then the
  // rest. Within a tier by name in any case, names that differ only in case in byte order.
  PartOrder Order(std::string_view footprint, const std::vector<std::string_view>& given) const;

  // The names of `order` that contain `text` in any case, in the same order and tiers. An empty
  // text keeps every name.
  PartOrder Filter(const PartOrder& order, std::string_view text) const;

 private:
  std::string_view Lower(int index) const;
  std::string_view Compact(int index) const;

  // In name order, in any case.
  std::vector<std::string> names_;
  // The lower-case names and the compact forms that fitting compares, back to back in one
  // buffer; each name's forms start at its offset.
  std::string forms_;
  std::vector<uint32_t> offsets_;
};

}  // namespace tavrino
