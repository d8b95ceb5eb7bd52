/*
 * Decides whether part names fit a footprint, and orders and filters a library of names by that. A
 * footprint is cut into letter and digit runs, which are looked for one after another in a compact
 * form of the name. The library builds its lower-case and compact forms once, in the constructor;
 * Order then sorts the names into three tiers and Filter narrows such an order while carrying its
 * tier borders along.
 */
#include "core/library/part_library.h"

#include <algorithm>
#include <numeric>

namespace tavrino {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Bytes of UTF-8 sequences count as letters, so that a footprint's non-ASCII letters are looked
// for too.
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}

bool IsIgnored(char c) { return c == '_' || c == '-' || c == '.' || c == ' ' || c == '\t'; }

char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void AppendLower(std::string& out, std::string_view text) {
  for (const char c : text) out.push_back(ToLower(c));
}

// The part name as fitting compares it: lower case, without the ignored characters. Where they
// stood between two digits one "-" is left, which no footprint run holds, so that the digits on
// either side stay two runs.
void AppendCompact(std::string& out, std::string_view name) {
  // The buffer may already hold other names' forms, so the digit test below must not look back
  // past this name's own start.
  const size_t start = out.size();
  bool skipped = false;
  for (const char c : name) {
    if (IsIgnored(c)) {
      skipped = true;
      continue;
    }
    // "0805_10" becomes "0805-10", while "RES_0805" becomes "res0805", as only one side of its
    // separator is a digit.
    if (skipped && IsDigit(c) && out.size() > start && IsDigit(out.back())) out.push_back('-');
    skipped = false;
    out.push_back(ToLower(c));
  }
}

// A run's text is never empty, as RunsOf adds a character as soon as it opens one.
struct FootprintRun {
  std::string text;
  bool digits;
};

std::vector<FootprintRun> RunsOf(std::string_view footprint) {
  std::vector<FootprintRun> runs;
  bool in_run = false;
  for (const char c : footprint) {
    const bool digit = IsDigit(c);
    if (!digit && !IsLetter(c)) {
      in_run = false;
      continue;
    }
    // A run ends at a separator or where letters and digits meet: "R0805" gives "r" and "0805".
    // The in_run test comes first because back() needs a run to exist.
    if (!in_run || runs.back().digits != digit) runs.push_back({std::string(), digit});
    runs.back().text.push_back(ToLower(c));
    in_run = true;
  }
  return runs;
}

// Each run leftmost from where the last one ended: the earliest end leaves the most room for
// the runs after it.
bool Fits(std::string_view compact, const std::vector<FootprintRun>& runs) {
  if (runs.empty()) return false;
  size_t from = 0;
  for (const FootprintRun& run : runs) {
    const size_t length = run.text.size();
    size_t at = compact.find(run.text, from);
    if (run.digits) {
      // A digit run must not touch another digit on either side, otherwise the search goes on one
      // byte later. For "SO8" against "so80", the "8" is found at 2 but a "0" follows, and no
      // later "8" exists, so the name does not fit.
      while (at != std::string_view::npos &&
             ((at > 0 && IsDigit(compact[at - 1])) ||
              (at + length < compact.size() && IsDigit(compact[at + length])))) {
        at = compact.find(run.text, at + 1);
      }
    }
    if (at == std::string_view::npos) return false;
    from = at + length;
  }
  return true;
}

}  // namespace

bool PartFitsFootprint(std::string_view part, std::string_view footprint) {
  std::string compact;
  AppendCompact(compact, part);
  return Fits(compact, RunsOf(footprint));
}

PartLibrary::PartLibrary(std::vector<std::string> names) {
  std::erase(names, std::string());
  std::vector<std::string> lower(names.size());
  for (size_t i = 0; i < names.size(); ++i) AppendLower(lower[i], names[i]);
  std::vector<int> order(names.size());
  std::iota(order.begin(), order.end(), 0);
  // Indexes are sorted instead of names, so that each name stays paired with its lower-case form.
  // The tie-break on the exact bytes also puts equal names side by side, which the unique below
  // relies on.
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const int by_lower = lower[a].compare(lower[b]);
    return by_lower != 0 ? by_lower < 0 : names[a] < names[b];
  });
  order.erase(
      std::unique(order.begin(), order.end(), [&](int a, int b) { return names[a] == names[b]; }),
      order.end());

  names_.reserve(order.size());
  // Two entries per name, the starts of its lower-case and compact forms, and one closing entry,
  // so each form ends where the next begins. "R_1" as the only name gives the forms "r_1" and "r1"
  // and the offsets 0, 3, 5.
  offsets_.reserve(2 * order.size() + 1);
  offsets_.push_back(0);
  for (const int index : order) {
    forms_ += lower[index];
    offsets_.push_back(static_cast<uint32_t>(forms_.size()));
    AppendCompact(forms_, names[index]);
    offsets_.push_back(static_cast<uint32_t>(forms_.size()));
    // Moved out last, since the compact form above is still made from it.
    names_.push_back(std::move(names[index]));
  }
}

std::string_view PartLibrary::Lower(int index) const {
  return std::string_view(forms_).substr(offsets_[2 * index],
                                         offsets_[2 * index + 1] - offsets_[2 * index]);
}

std::string_view PartLibrary::Compact(int index) const {
  return std::string_view(forms_).substr(offsets_[2 * index + 1],
                                         offsets_[2 * index + 2] - offsets_[2 * index + 1]);
}

PartOrder PartLibrary::Order(std::string_view footprint,
                             const std::vector<std::string_view>& given) const {
  enum Tier : uint8_t { kFits, kGiven, kRest };
  const std::vector<FootprintRun> runs = RunsOf(footprint);
  std::vector<uint8_t> tiers(names_.size(), kRest);
  for (int i = 0; i < Size(); ++i) {
    if (Fits(Compact(i), runs)) tiers[i] = kFits;
  }
  // The names are kept in name order, so the case variants of a given name lie side by side.
  std::string lower_given;
  for (const std::string_view name : given) {
    lower_given.clear();
    AppendLower(lower_given, name);
    int first = 0;
    int count = Size();
    // Finds the first name whose lower-case form is not less than the given one: those before
    // `first` are less, those from first + count on are not. This works only because the
    // constructor sorted by the same comparison.
    while (count > 0) {
      const int half = count / 2;
      if (Lower(first + half) < lower_given) {
        first += half + 1;
        count -= half + 1;
      } else {
        count = half;
      }
    }
    for (int i = first; i < Size() && Lower(i) == lower_given; ++i) {
      // A name that fits stays in the first tier even when it is also given.
      if (tiers[i] == kRest) tiers[i] = kGiven;
    }
  }

  PartOrder order;
  order.names.reserve(names_.size());
  // One pass per tier keeps the name order within each. With two names that fit and one given,
  // given_start is 2 and rest_start 3; an empty tier makes its borders equal.
  for (const Tier tier : {kFits, kGiven, kRest}) {
    if (tier == kGiven) order.given_start = order.names.size();
    if (tier == kRest) order.rest_start = order.names.size();
    for (int i = 0; i < Size(); ++i) {
      if (tiers[i] == tier) order.names.push_back(i);
    }
  }
  return order;
}

PartOrder PartLibrary::Filter(const PartOrder& order, std::string_view text) const {
  std::string lower_text;
  AppendLower(lower_text, text);
  PartOrder shown;
  shown.names.reserve(order.names.size());
  for (size_t k = 0; k < order.names.size(); ++k) {
    // A border becomes the number of names kept before it, and is set before the name at k is
    // tested. With borders 2 and 3, keeping only the names at 0 and 3 makes both borders 1.
    if (k == order.given_start) shown.given_start = shown.names.size();
    if (k == order.rest_start) shown.rest_start = shown.names.size();
    const int index = order.names[k];
    if (Lower(index).find(lower_text) != std::string_view::npos) shown.names.push_back(index);
  }
  // The loop never reaches a border that lies at the end of the list, as when the last tiers are
  // empty, so it is set here.
  if (order.given_start >= order.names.size()) shown.given_start = shown.names.size();
  if (order.rest_start >= order.names.size()) shown.rest_start = shown.names.size();
  return shown;
}

}  // namespace tavrino
