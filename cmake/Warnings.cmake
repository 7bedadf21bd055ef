# SPDX-License-Identifier: MIT
# Warnings every target of ours is built with; errors in CI.
add_library(quarnel_warnings INTERFACE)
target_compile_options(quarnel_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Wimplicit-fallthrough
    $<$<BOOL:${QUARNEL_WERROR}>:-Werror>)
