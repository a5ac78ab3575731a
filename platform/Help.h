// What `playroom --help` and `playroom --version` print.
#pragma once

#include <string>

namespace playroom {

// When the command line asks for the help or the version (anywhere on it),
// the text to print on stdout; else empty.
std::string helpRequested(int argc, char** argv);

}  // namespace playroom
