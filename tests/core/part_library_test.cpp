/*
 * Checks how library part names are matched to a footprint, ordered and filtered.
 * PartFitsFootprint answers for one name; PartLibrary puts the names that fit first, then names
 * the caller gives, then the rest. Order returns indexes into the library with two start positions
 * that mark these tiers, and Filter takes such an order and returns a shorter one with the
 * positions moved to suit.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/library/part_library.h"

namespace tavrino {
namespace {

// A footprint is cut into runs of letters and of digits, which must occur in the part in that
// order; case and separators do not count. A digit run must equal a whole run of the part: 8 is
// found in neither 80 nor 18, and SOT23-5 asks for 23 and then 5, which SOT235 has as one run. A
// footprint without any run fits nothing.
TEST(PartFitsFootprintTest, LettersAndWholeDigitRunsInOrder) {
  const struct {
    std::string_view footprint;
    std::string_view part;
    bool fits;
  } cases[] = {
      {"R0805", "RES_0805", true},
      {"R0805", "RC0805-10K", true},
      {"R0805 ", "res_0805", true},
      {" r0805", "RES.0805", true},
      {"R0805", "C0805", false},
      {"R0805", "RES_1206", false},
      {"R0805", "0805R", false},
      {"SOT23-5", "SOT23-5_TI", true},
      {"SOT23-5", "SOT_23_5", true},
      {"SOT23-5", "SOT235", false},
      {"SOT23", "SOT23-5_TI", true},
      {"SO8", "SO8_LM358", true},
      {"SO8", "SO-8", true},
      {"SO8", "SO14", false},
      {"SO8", "SO80", false},
      {"SO8", "SO18", false},
      {"SO8", "SO_8.V2", true},
      {"0805", "08051", false},
      {"0805", "R10805", false},
      {"0805", "08_05", false},
      {"0805", "CAP0805X", true},
      // The first "8" is inside a longer run; the whole run "8" comes later.
      {"SO8", "SO80_SO8", true},
      // Runs do not overlap: "SS" needs two letters after the first "S".
      {"S SS", "SSS", true},
      {"S SSS", "SSS", false},
      {"TQFP64 10x10", "TQFP64_10X10MM_P0", true},
      {"TQFP64 10x10", "TQFP64_10X12MM", false},
      {"DIP(8)", "DIP8", true},
      {"", "RES_0805", false},
      {" -_ ", "RES_0805", false},
      {"R0805", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PartFitsFootprint(c.part, c.footprint), c.fits)
        << "footprint \"" << c.footprint << "\", part \"" << c.part << "\"";
  }
}

std::vector<std::string> Names(const PartLibrary& library, const std::vector<int>& indexes) {
  std::vector<std::string> names;
  for (const int index : indexes) names.push_back(library.Name(index));
  return names;
}

TEST(PartLibraryTest, KeepsEachNameOnceInNameOrder) {
  // Texts equal byte for byte are merged and the empty one is dropped, so seven inputs leave five
  // names. Sorting ignores case; names that differ in case alone go by their bytes, which puts SO8
  // before so8.
  const PartLibrary library({"so8", "RES_0805", "", "SO8", "cap_0603", "RES_0805", "b"});
  std::vector<std::string> names;
  for (int i = 0; i < library.Size(); ++i) names.push_back(library.Name(i));
  EXPECT_EQ(names, (std::vector<std::string>{"b", "cap_0603", "RES_0805", "SO8", "so8"}));
}

TEST(PartLibraryTest, OrdersFitsThenGivenThenTheRest) {
  const PartLibrary library({"SO8_LM358", "res_1206", "RC0805-10K", "RES_0805", "C0805", "ZENER",
                             "abc", "Shunt", "SO14"});
  const struct {
    std::string_view footprint;
    std::vector<std::string_view> given;
    std::vector<std::string> order;
    // Where the given names begin, and so also how many names fit. For R0805 the two positions are
    // 2 and 4: RES_0805 is given as well but stays among the fits, and NOT_IN_FOLDER is ignored.
    size_t given_start;
    size_t rest_start;
  } cases[] = {
      {"R0805",
       {"shunt", "ZENER", "RES_0805", "NOT_IN_FOLDER"},
       {"RC0805-10K", "RES_0805", "Shunt", "ZENER", "abc", "C0805", "res_1206", "SO14",
        "SO8_LM358"},
       2,
       4},
      {"SO8",
       {},
       {"SO8_LM358", "abc", "C0805", "RC0805-10K", "RES_0805", "res_1206", "Shunt", "SO14",
        "ZENER"},
       1,
       1},
      {"",
       {"SO14"},
       {"SO14", "abc", "C0805", "RC0805-10K", "RES_0805", "res_1206", "Shunt", "SO8_LM358",
        "ZENER"},
       0,
       1},
      {"QFN48",
       {},
       {"abc", "C0805", "RC0805-10K", "RES_0805", "res_1206", "Shunt", "SO14", "SO8_LM358",
        "ZENER"},
       0,
       0},
  };
  for (const auto& c : cases) {
    const PartOrder order = library.Order(c.footprint, c.given);
    EXPECT_EQ(Names(library, order.names), c.order) << c.footprint;
    EXPECT_EQ(order.given_start, c.given_start) << c.footprint;
    EXPECT_EQ(order.rest_start, c.rest_start) << c.footprint;
  }
}

TEST(PartLibraryTest, GivenNamesMatchEveryCaseVariant) {
  const PartLibrary library({"Res", "RES", "res", "rest", "re"});
  // Nothing fits X9, so the given tier starts at 0. The whole name must match, which takes in
  // three spellings of res but neither re nor rest.
  const PartOrder order = library.Order("X9", {"rEs"});
  EXPECT_EQ(Names(library, order.names),
            (std::vector<std::string>{"RES", "Res", "res", "re", "rest"}));
  EXPECT_EQ(order.given_start, 0u);
  EXPECT_EQ(order.rest_start, 3u);
}

TEST(PartLibraryTest, FilterKeepsTheOrderAndItsTiers) {
  const PartLibrary library({"RES_0805", "RC0805-10K", "C0805", "Shunt_R", "ZENER", "res_1206"});
  const PartOrder order = library.Order("R0805", {"ZENER"});
  ASSERT_EQ(Names(library, order.names),
            (std::vector<std::string>{"RC0805-10K", "RES_0805", "ZENER", "C0805", "res_1206",
                                      "Shunt_R"}));
  const struct {
    std::string_view text;
    std::vector<std::string> shown;
    size_t given_start;
    size_t rest_start;
  } cases[] = {
      {"", {"RC0805-10K", "RES_0805", "ZENER", "C0805", "res_1206", "Shunt_R"}, 2, 3},
      {"Res", {"RES_0805", "res_1206"}, 1, 1},
      {"r", {"RC0805-10K", "RES_0805", "ZENER", "res_1206", "Shunt_R"}, 2, 3},
      {"0805", {"RC0805-10K", "RES_0805", "C0805"}, 2, 2},
      {"t_r", {"Shunt_R"}, 0, 0},
      {"zen", {"ZENER"}, 0, 1},
      {"RES 0805", {}, 0, 0},
  };
  for (const auto& c : cases) {
    // The text is sought as a substring, without regard to case but with separators as they are:
    // t_r finds Shunt_R, RES 0805 finds nothing. The positions count the names kept before them:
    // Res drops RC0805-10K and ZENER, which gives 1 and 1, an empty given tier.
    const PartOrder shown = library.Filter(order, c.text);
    EXPECT_EQ(Names(library, shown.names), c.shown) << c.text;
    EXPECT_EQ(shown.given_start, c.given_start) << c.text;
    EXPECT_EQ(shown.rest_start, c.rest_start) << c.text;
  }
}

TEST(PartLibraryTest, NonAsciiNamesAreKeptByteForByte) {
  // The literals are split because a hex escape takes in all hex digits that follow it, so 0805
  // would become part of the escape.
  const PartLibrary library(
      {"WIDERSTAND_\xC3\x9C"
       "0805",
       "\xC3\xA9tiquette"});
  const PartOrder order = library.Order(
      "\xC3\x9C"
      "0805",
      {});
  ASSERT_EQ(order.given_start, 1u);
  EXPECT_EQ(library.Name(order.names[0]),
            "WIDERSTAND_\xC3\x9C"
            "0805");
  // TIQ matches tiq, while the two bytes above ASCII have to match exactly.
  EXPECT_EQ(Names(library, library.Filter(order, "\xC3\xA9TIQ").names),
            (std::vector<std::string>{"\xC3\xA9tiquette"}));
}

}  // namespace
}  // namespace tavrino
