// SPDX-License-Identifier: MIT
// Whether a window could be shown at all: a real X11 or Wayland display server is reachable.
#pragma once

namespace quarnel::platform {

// Looks at QT_QPA_PLATFORM, WAYLAND_DISPLAY (with XDG_RUNTIME_DIR) and DISPLAY, and connects to
// the display server's socket to see that one answers. The offscreen and minimal platforms never
// reach a display.
bool DisplayReachable();

} // namespace quarnel::platform
