// SPDX-License-Identifier: MIT
// The authorisation an X server asks of its clients, from the user's Xauthority file.
#pragma once

#include <string>

namespace quarnel::platform {

struct XAuthorization {
    std::string Name; // "MIT-MAGIC-COOKIE-1"; empty for none
    std::string Data;
};

// The entry of $XAUTHORITY (or ~/.Xauthority) for the display number: for a local connection one
// made for this host or for any host, for a remote one the first for that number. None when the
// file or the entry is missing.
XAuthorization FindXAuthorization(const std::string& displayNumber, bool local);

} // namespace quarnel::platform
