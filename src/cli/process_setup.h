#pragma once

// What the batch tool sets up before it reads its command line.

#include <string>
#include <vector>

namespace tavrino {

// The arguments after the program's name, as UTF-8 strings. On Windows they come from the wide
// command line, so that a file name outside the ANSI code page arrives intact; elsewhere they
// are argv's bytes.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// On Windows, switches standard input, output and error from text mode to binary, so that bytes
// pass unchanged as on POSIX: no CR added before LF, none taken away, no end of input at
// Ctrl-Z. Elsewhere does nothing.
void UseBinaryStandardStreams();

}  // namespace tavrino
