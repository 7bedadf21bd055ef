# SPDX-License-Identifier: MIT
# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build, optimised enough to run the
# suite quickly; line tables are all the reports need.
if(QUARNEL_SANITIZE)
    add_compile_options(-O1 -gline-tables-only -fsanitize=address,undefined
                        -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

if(QUARNEL_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUARNEL_FUZZ needs clang")
endif()

# Coverage instrumentation for the code under fuzzing only: the fuzz targets see into the readers,
# while the rest of the build compiles as usual.
function(quarnel_instrument_for_fuzzing target)
    if(QUARNEL_FUZZ)
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
endfunction()
