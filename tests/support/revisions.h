#pragma once

// Two revisions of a small board and the map saved from the first, for the tests of the
// comparison with the earlier netlist in tavrino-cli and in the window: in the second, U3's value
// changed (LM358 to LM393) and R12 is now R15, joined as before under renamed nets.
namespace testing_revisions {

inline constexpr char kRevision1[] =
    "PARTS\r\n"
    "SO8 = U3;LM358\r\n"
    "R0805 = R12;10k\r\n"
    "      R13;4k7\r\n"
    "NETS\r\n"
    "N00001 = U3.1, R12.1\r\n"
    "N00002 = R12.2, R13.1\r\n"
    "N00003 = U3.4, R13.2\r\n";

inline constexpr char kRevision1Map[] =
    " U3=LM358_SO8  :SO8 \r\n"
    " R12=RES_0805  :R0805 \r\n"
    " R13=RES_0805  :R0805 \r\n";

inline constexpr char kRevision2[] =
    "PARTS\r\n"
    "SO8 = U3;LM393\r\n"
    "R0805 = R15;10k\r\n"
    "      R13;4k7\r\n"
    "NETS\r\n"
    "N00007 = U3.1, R15.1\r\n"
    "N00008 = R15.2, R13.1\r\n"
    "N00009 = U3.4, R13.2\r\n";

}  // namespace testing_revisions
