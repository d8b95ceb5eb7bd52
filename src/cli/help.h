// tavrino-cli's --help.
#pragma once

#include <string>

#include "cli/platform.h"

namespace tavrino::cli {

// The help as `platform` shows it: within 80 columns, with that system's commands in the
// examples, and laid out for help2man ("Options:", "Examples:", "Exit status:").
std::string HelpText(Platform platform);

}  // namespace tavrino::cli
