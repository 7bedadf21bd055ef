// SPDX-License-Identifier: MIT
// What "--help" and "--version" print on standard output.
#pragma once

namespace quarnel {

void PrintUsage();
void PrintVersion();

} // namespace quarnel
