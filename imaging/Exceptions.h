// SPDX-License-Identifier: MIT
// The failure kinds of the picture pipeline. The class name is what a failure report prints.
#pragma once

#include <stdexcept>
#include <string>

namespace quarnel {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message);
    virtual const char* ClassName() const { return "Exception"; }
    const std::string& Message() const { return message_; }
    // Where the failure was raised (the code address of the throw site).
    const void* Address() const { return address_; }

private:
    std::string message_;
    const void* address_;
};

// The constructors are inlined even in unoptimised builds, so the address an exception records
// is the throw site's rather than one shared by every kind with the same base.
#define QUARNEL_EXCEPTION(Name, Base)                                                              \
    class Name : public Base { /* NOLINT(bugprone-macro-parentheses): a base, not a value */       \
    public:                                                                                        \
        [[gnu::always_inline]] explicit Name(const std::string& message) : Base(message) {}        \
        const char* ClassName() const override { return #Name; }                                   \
    }

QUARNEL_EXCEPTION(EStreamError, Exception);
QUARNEL_EXCEPTION(EFileStreamError, EStreamError);
QUARNEL_EXCEPTION(EFOpenError, EFileStreamError);
QUARNEL_EXCEPTION(EFCreateError, EFileStreamError);
QUARNEL_EXCEPTION(EFilerError, EStreamError);
QUARNEL_EXCEPTION(EReadError, EFilerError);
QUARNEL_EXCEPTION(EWriteError, EFilerError);
QUARNEL_EXCEPTION(EInvalidGraphic, Exception);
QUARNEL_EXCEPTION(EJPEG, EInvalidGraphic);
QUARNEL_EXCEPTION(EOSError, Exception);
QUARNEL_EXCEPTION(EHeapException, Exception);
QUARNEL_EXCEPTION(EOutOfMemory, EHeapException);
QUARNEL_EXCEPTION(EOutOfResources, EOutOfMemory);
// No display server answers, so no window can be shown.
QUARNEL_EXCEPTION(ENoDisplay, Exception);

#undef QUARNEL_EXCEPTION

std::string SystemErrorText(int code);

// The fixed texts.
namespace messages {
inline constexpr const char* kStreamRead = "Stream read error";
inline constexpr const char* kStreamWrite = "Stream write error";
inline constexpr const char* kInvalidBitmap = "Bitmap image is not valid";
inline constexpr const char* kInvalidIcon = "Icon image is not valid";
inline constexpr const char* kInvalidMetafile = "Metafile is not valid";
inline constexpr const char* kOutOfMemory = "Out of memory";
inline constexpr const char* kOutOfResources = "Out of system resources";
inline constexpr const char* kMemoryStreamExpand = "Out of memory while expanding memory stream";
} // namespace messages

// Builders for the messages with a parameter. Always inlined, so that the exception records the
// address of the code that throws it rather than the builder's. A system error code (errno) other
// than 0 adds the system's reason as a sentence of its own.
std::string WithReason(const std::string& sentence, int code);

[[gnu::always_inline]] inline EFOpenError OpenError(const std::string& fileName, int code = 0) {
    return EFOpenError(WithReason("Cannot open file " + fileName, code));
}
[[gnu::always_inline]] inline EFCreateError CreateError(const std::string& fileName, int code) {
    return EFCreateError(WithReason("Cannot create file " + fileName, code));
}
// "Stream read error. <file>: <reason>"
[[gnu::always_inline]] inline EReadError ReadError(const std::string& fileName, int code) {
    return EReadError(std::string(messages::kStreamRead) + ". " + fileName + ": " +
                      SystemErrorText(code));
}
[[gnu::always_inline]] inline EWriteError WriteError(const std::string& fileName, int code) {
    return EWriteError(std::string(messages::kStreamWrite) + ". " + fileName + ": " +
                       SystemErrorText(code));
}
[[gnu::always_inline]] inline EInvalidGraphic UnknownExtension(const std::string& extension) {
    return EInvalidGraphic("Unknown picture file extension (." + extension + ")");
}
[[gnu::always_inline]] inline EJPEG JpegError(int code) {
    return EJPEG("JPEG error #" + std::to_string(code));
}
// The system's text follows on a line of its own, after the file concerned where there is one.
[[gnu::always_inline]] inline EOSError OSError(int code, const std::string& fileName = {}) {
    return EOSError("System Error.  Code: " + std::to_string(code) + ".\r\n" +
                    (fileName.empty() ? "" : fileName + ": ") + SystemErrorText(code));
}

} // namespace quarnel
