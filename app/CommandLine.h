// SPDX-License-Identifier: MIT
// The program's parameters: the items of its command line after its own name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

using Parameters = std::vector<std::string>;

// Cuts one command-line string by the Windows rules: items are separated by characters 1 to 32
// outside double quotes, an empty quoted pair at an item's start is dropped, and the parameters
// end at the first empty item. The first item, the program's name, is not a parameter. The rules
// of a system that hands the program one string; on this one the shell has split already.
Parameters SplitCommandLine(std::string_view line);

// The shell has split already: the non-empty items after the program's name, in order.
Parameters ParametersFromArgv(int argc, const char* const* argv);

// Parameter n, counted from 1, or empty text when there are fewer.
std::string ParamStr(const Parameters& parameters, int n);

} // namespace quarnel
