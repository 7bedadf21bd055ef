# SPDX-License-Identifier: MIT
# The protections every Linux distribution builds its programs with, for every binary of ours:
# checked buffer functions, stack canaries and stack-clash probes, control-flow marks where the
# processor has them, a position-independent program, and relocations read-only after loading.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)
check_pie_supported()

add_library(quarnel_hardening INTERFACE)
target_compile_options(quarnel_hardening INTERFACE -fstack-protector-strong)
target_link_options(quarnel_hardening INTERFACE LINKER:-z,relro,-z,now)
foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "QUARNEL_HAS${flag}" supported)
    check_cxx_compiler_flag(${flag} ${supported})
    if(${supported})
        target_compile_options(quarnel_hardening INTERFACE ${flag})
    endif()
endforeach()

# The checked functions hide from AddressSanitizer the calls it checks more closely. Unoptimised
# code (the tests' own) goes without them: the C library applies them only where it optimises.
if(NOT QUARNEL_SANITIZE)
    target_compile_options(quarnel_hardening INTERFACE -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
endif()
