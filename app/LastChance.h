// What happens to a failure that escapes the start-up or the command-line conversion.
#pragma once

namespace quarnel {

// Reports the failure being handled on standard error and, when a display can be reached, in a
// box titled "Application Error". Returns the exit code. Call only inside a catch block.
int ReportLastChance();

} // namespace quarnel
