#pragma once

// Shared by the POSIX and the Windows implementations of file_io.h.

#include <string>

namespace tavrino {

// How results name standard input and output: the name a command line gives them.
inline const std::string kStandardStream = "-";

// True once after SetSaveFaultForTesting(true): the save in progress must then fail after
// writing half of its bytes.
bool TakeSaveFault();

}  // namespace tavrino
