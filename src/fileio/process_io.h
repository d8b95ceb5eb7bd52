#pragma once

// What a program gets from the one who started it and gives back: its arguments and its text on
// the standard streams. Shared by the window and the batch tool.

#include <string>
#include <string_view>
#include <vector>

#include "fileio/file_io.h"

namespace tavrino {

// The arguments after the program's name, as UTF-8 strings. On Windows they come from the wide
// command line, so that a file name outside the ANSI code page arrives intact; elsewhere they
// are argv's bytes.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// On Windows, switches standard input, output and error from text mode to binary, so that bytes
// pass unchanged as on POSIX: no CR added before LF, none taken away, no end of input at
// Ctrl-Z. Elsewhere does nothing.
void UseBinaryStandardStreams();

enum class TextStream { kOutput, kError };

// Writes `utf8`, text for a person, to standard output or error, after anything printed there
// through C's streams. A file or a pipe gets the UTF-8 bytes. On Windows a console gets the
// text as wide characters, which it shows as written whatever its code page; and a program of
// the GUI subsystem, which has no console of its own, writes to the console of the program that
// started it (cmd, PowerShell) when its stream was not redirected, and nowhere when there is
// none. The result names the path "-"; a failed write says kWriteFailed.
FileResult WriteText(TextStream stream, std::string_view utf8);

}  // namespace tavrino
