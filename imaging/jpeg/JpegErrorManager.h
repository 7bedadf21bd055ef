// SPDX-License-Identifier: MIT
// libjpeg's error hooks. A fatal error leaves the library by longjmp back to the guarded call,
// which throws only after the jump has landed: no C++ exception crosses the library's C frames.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

namespace quarnel {

struct JpegErrorManager {
    jpeg_error_mgr Library; // first member: the library's pointer to it leads back here
    std::jmp_buf Jump;
    // Set by the memory destination when its buffer could not grow.
    bool BufferGrowthFailed = false;

    // Warnings and trace messages are dropped; fatal errors jump.
    JpegErrorManager();
    static JpegErrorManager& Of(j_common_ptr info);

    // The failure that made the library jump.
    [[noreturn]] void Throw() const;
};

namespace detail {
// Holds the jump target for one library call; owns nothing with a destructor.
template <class Call> bool RunJumpable(JpegErrorManager& errors, Call& call) {
    if (setjmp(errors.Jump) != 0) {
        return false;
    }
    call();
    return true;
}
} // namespace detail

// Runs one library call; a fatal error inside it becomes the matching exception.
template <class Call> void JpegCall(JpegErrorManager& errors, Call call) {
    if (!detail::RunJumpable(errors, call)) {
        errors.Throw();
    }
}

} // namespace quarnel
