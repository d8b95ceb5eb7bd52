/*
 * Builds the help text of the command line program as one string. The wording common to all
 * systems stands in HelpText as long literals, and the pieces that differ come from one of two
 * tables of words, chosen by the platform passed in. The pieces are joined in printing order, and
 * several joints fall in the middle of a sentence, so a piece and the text around it must be
 * changed together.
 */
#include "cli/help.h"

#include <string_view>

namespace tavrino::cli {
namespace {

// The parts of the help that differ by system.
struct SystemWords {
  // Goes on from "A NETLIST or --map FILE of "-" is", so it begins in lower case in mid-sentence;
  // it also ends the paragraph with its own line break.
  std::string_view standard_streams;
  // Its first word ends the sentence before it: "a netlist of 0" and "components." meet across the
  // line break.
  std::string_view outputs;
  // One whole line of the option list. The spaces bring the description to the same column as in
  // the other options, after 24 characters: "  -h, --help" is 12 long and takes 12 spaces, "  -h,
  // --help, /?" is 16 long and takes 8.
  std::string_view help_option;
  // The start of an example line, with the indent and the program's name. It ends in a space and
  // has no line break, because the arguments are appended straight after it.
  std::string_view prompt;
  // A complete line with its line break: another command stands before the program's name here, so
  // the line cannot be built from `prompt`.
  std::string_view pipe_example;
};

// The values are matched to the members by position, and all are string views, so two in the wrong
// order would still compile. Adjacent literals join into one, which makes the commas the only
// thing that separates members: a missing one would merge two texts and shift the rest.
constexpr SystemWords kPosixWords = {
    "read from standard input (once), as is a --rules FILE of \"-\". A FILE of \"-\"\n"
    "or /dev/stdout for --alt, --save-map, --report or --save-rules is written to\n"
    "standard output (one of them); the summary then goes to standard error.\n",
    "components. A regular output file is replaced only once every byte is on disk,\n"
    "so a failed write leaves the old file as it was; a device or a FIFO is written\n"
    "into, never replaced. When one output cannot be written, none is replaced. An\n"
    "output that is the netlist itself is refused.\n",
    "  -h, --help            print this help and exit\n",
    "    $ tavrino-cli ",
    "    $ cat board.net | tavrino-cli - --map board.mpf --alt - > board.alt\n",
};

// A Windows user types cmd's commands at cmd's prompt, asks for help with /? and writes to NUL
// rather than /dev/null.
constexpr SystemWords kWindowsWords = {
    "read from standard input (once), as is a --rules FILE of \"-\". A FILE of \"-\"\n"
    "for --alt, --save-map, --report or --save-rules is written to standard output\n"
    "(one of them); the summary then goes to standard error.\n",
    "components. A regular output file is replaced only once every byte is on disk,\n"
    "so a failed write leaves the old file as it was; a device such as NUL is\n"
    "written into, never replaced. When one output cannot be written, none is\n"
    "replaced. An output that is the netlist itself is refused.\n",
    "  -h, --help, /?        print this help and exit\n",
    "    > tavrino-cli.exe ",
    "    > type board.net | tavrino-cli.exe - --map board.mpf --alt - > board.alt\n",
};

}  // namespace

// Kept within 80 columns and laid out as help2man reads it: "Options:" and "Examples:" head
// their sections of the manual page, and "Exit status:" one of its own (through
// packaging/help_for_manual_page.sh); "$ " marks a command.
std::string HelpText(Platform platform) {
  // The argument decides, not the system the program was built for, so either text can be made
  // anywhere. Any platform other than kWindows gets the POSIX words.
  const SystemWords& words = platform == Platform::kWindows ? kWindowsWords : kPosixWords;
  // Breaks off after "is"; the words for the standard streams finish the sentence.
  std::string help =
      "Usage: tavrino-cli [OPTION]... NETLIST\n"
      "Read the OrCAD netlist NETLIST, merge map files into its components and write\n"
      "the P-CAD ALT netlist and the map file, byte for byte as the Tavrino window\n"
      "does.\n"
      "\n"
      "Options and NETLIST may come in any order; \"--\" ends the options, so that\n"
      "\"-- -x.net\" reads a netlist named -x.net. A NETLIST or --map FILE of \"-\" is\n";
  help.append(words.standard_streams);
  // The leading line break makes the blank line between paragraphs. The text stops at "a netlist
  // of 0", which the outputs piece completes.
  help.append(
      "\n"
      "NETLIST must have a line beginning with PARTS, or the run ends with status 1\n"
      "and writes nothing; a PARTS section without components is a netlist of 0\n");
  help.append(words.outputs);
  // Runs from the summary to the last option before help. In the option list a description starts
  // after 24 characters and its further lines after 26. An option too long for that, such as
  // --save-rules=FILE with 23 characters including its indent, stands alone on its line and its
  // description starts on the next.
  help.append(
      "\n"
      "The summary counts the components, those without a part and those marked NEW,\n"
      "then lists each of them with its remark (the value) when it has one, as\n"
      "\"no part: row 4 U1 SO8 (LM358)\" or \"NEW: row 2 U2 DIP14\". Map lines that\n"
      "could not be read are reported on standard error, each as FILE:LINE: and the\n"
      "reason, and so are components a map names that are gone from NETLIST\n"
      "(\"board.mpf:50: C45 gone from the netlist\"); neither fails the run.\n"
      "\n"
      "A rules FILE names parts by footprint and remark (the value), one rule a line:\n"
      "FOOTPRINT<TAB>REMARK<TAB>PART. A REMARK of * matches any remark, an empty one\n"
      "no remark; a rule with the component's own remark wins over *. Lines that\n"
      "begin with # are comments; other lines that hold no rule are reported on\n"
      "standard error as FILE:LINE: and the reason, and skipped. With --rules the\n"
      "summary says how many components the rules named (\"Named by rules :2\"), and\n"
      "with --save-rules how many rules were saved (\"Rules saved :4 (1 new, ...)\"),\n"
      "then lists each footprint and remark whose components do not all have the\n"
      "same part (\"left out: ...\").\n"
      "\n"
      "With --earlier, the netlist of the revision the maps were made for, each map\n"
      "merged is compared with it. A component whose reference and footprint stayed\n"
      "but whose value changed keeps the part the map gives it, and is listed\n"
      "(\"Value changed: U3 LM358 -> LM393, part LM358_SO8 kept\"). A component gone\n"
      "from NETLIST and a new one of the same footprint and value, joined to the\n"
      "same pins of the same components, is one component renumbered (\"Renumbered:\n"
      "R12 -> R15 (part RES_0805 not carried)\"); where several fit equally, none is.\n"
      "The summary counts and lists them, and --report lists them too. An earlier\n"
      "netlist that cannot be read is reported on standard error, and not compared.\n"
      "\n"
      "Options:\n"
      "  -m, --map=FILE        merge the map file FILE into the components; may be\n"
      "                          repeated: maps are merged in the order given, the\n"
      "                          later one winning\n"
      "  -o, --alt=FILE        write the ALT netlist to FILE\n"
      "  -s, --save-map=FILE   write the map file of the components, after every\n"
      "                          merge, to FILE\n"
      "      --report=FILE     write the revision report of each map merged to FILE:\n"
      "                          the components whose footprint changed, those new\n"
      "                          to the netlist, those gone from it and the map\n"
      "                          lines that could not be read\n"
      "      --rules=FILE      after the maps, give each component without a part\n"
      "                          the part that a rule of FILE names; may be\n"
      "                          repeated: the rules of an earlier FILE win\n"
      "      --save-rules=FILE\n"
      "                          write to FILE the rules that the components\n"
      "                          prove, merged with the rules FILE holds: its\n"
      "                          rules stay unless the components prove another\n"
      "                          part\n"
      "      --earlier=FILE    compare each map's revision with the earlier netlist\n"
      "                          FILE (its PARTS and NETS sections)\n"
      "      --carry-renumbered\n"
      "                          give each renumbered component the part of the\n"
      "                          component it was\n"
      "  -c, --check           exit with status 3 while any component has no part or\n"
      "                          is marked NEW\n"
      "      --check-values    as --check, and also while a value changed\n"
      "  -q, --quiet           print nothing but errors\n");
  // The help line comes between --quiet and --version, which is why the option list is split over
  // three appends.
  help.append(words.help_option);
  help.append(
      "      --version         print the version and exit\n"
      "\n"
      "Examples:\n"
      "  Merge the map, write the ALT netlist and save the map again, now also listing\n"
      "  the components added since:\n"
      "\n");
  // With the POSIX words this gives "    $ tavrino-cli board.net --map board.mpf" and so on; the
  // line break at the end of the arguments closes the line. The map is read from and saved to the
  // same name, as the sentence above it announces.
  help.append(words.prompt)
      .append("board.net --map board.mpf --alt board.alt --save-map board.mpf\n");
  help.append(
      "\n"
      "  Gate a CI job: status 3 while a component still needs a part:\n"
      "\n");
  // Here the options come before NETLIST, in the example above after it; both are valid, since the
  // order is free.
  help.append(words.prompt).append("--quiet --check --map board.mpf --alt board.alt board.net\n");
  help.append(
      "\n"
      "  Read the netlist from standard input and write the ALT netlist to standard\n"
      "  output; the summary goes to standard error:\n"
      "\n");
  help.append(words.pipe_example);
  // The numbers are plain text that nothing here ties to the values the program returns, so a
  // changed status has to be changed here as well. The quoted messages are likewise copies of
  // their wording.
  help.append(
      "\n"
      "Exit status:\n"
      "  0   done\n"
      "  1   a file could not be read or written (\"Error open file: PATH: REASON\",\n"
      "      \"Error write file: PATH: REASON\"), NETLIST has no PARTS section,\n"
      "      NETLIST, a map or a rules file is UTF-16 text (\"PATH: UTF-16 text: ...\"),\n"
      "      or two rules of a rules file give one footprint and remark different\n"
      "      parts (\"PATH: lines 3 and 7 give ...\")\n"
      "  2   usage error\n"
      "  3   --check found components without a part or marked NEW (or a value\n"
      "      changed, with --check-values)\n");
  // The text already ends in a line break, so it can be printed as it is.
  return help;
}

}  // namespace tavrino::cli
