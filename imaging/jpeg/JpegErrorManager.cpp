// SPDX-License-Identifier: MIT
#include "imaging/jpeg/JpegErrorManager.h"

#include "imaging/Exceptions.h"

#include <jerror.h>
#include <type_traits>

namespace quarnel {

static_assert(std::is_standard_layout_v<JpegErrorManager>);

namespace {

// This library numbers its messages differently from IJG release 6a. The codes that ordinary
// files reach are reported with their 6a numbers, the ones the program has always shown; every
// other code is the library's own, passed through unchanged.
int ReportedCode(int code) {
    switch (code) {
    case JERR_IMAGE_TOO_BIG:
        return 40;
    case JERR_INPUT_EMPTY:
        return 41;
    case JERR_NO_IMAGE:
        return 50;
    case JERR_NO_SOI:
        return 52;
    case JERR_SOF_NO_SOS:
        return 58;
    default:
        return code;
    }
}

void ErrorExit(j_common_ptr info) {
    std::longjmp(JpegErrorManager::Of(info).Jump, 1);
}
void EmitMessage(j_common_ptr, int) {}
void OutputMessage(j_common_ptr) {}
void FormatMessage(j_common_ptr, char* buffer) {
    buffer[0] = '\0';
}
void ResetErrorManager(j_common_ptr info) {
    info->err->msg_code = 0;
    info->err->num_warnings = 0;
}

} // namespace

JpegErrorManager::JpegErrorManager() : Library(), Jump() {
    jpeg_std_error(&Library);
    Library.error_exit = ErrorExit;
    Library.emit_message = EmitMessage;
    Library.output_message = OutputMessage;
    Library.format_message = FormatMessage;
    Library.reset_error_mgr = ResetErrorManager;
}

JpegErrorManager& JpegErrorManager::Of(j_common_ptr info) {
    return *reinterpret_cast<JpegErrorManager*>(info->err);
}

void JpegErrorManager::Throw() const {
    if (BufferGrowthFailed) {
        throw EStreamError(messages::kMemoryStreamExpand);
    }
    if (Library.msg_code == JERR_OUT_OF_MEMORY) {
        throw EOutOfMemory(messages::kOutOfMemory);
    }
    throw JpegError(ReportedCode(Library.msg_code));
}

} // namespace quarnel
