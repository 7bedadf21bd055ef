# SPDX-License-Identifier: MIT
# The version project() sets, for the programs to show: "quarnel/Version.h" for the targets that
# link quarnel_version.
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in
    ${PROJECT_BINARY_DIR}/generated/quarnel/Version.h @ONLY)
add_library(quarnel_version INTERFACE)
target_include_directories(quarnel_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
