// SPDX-License-Identifier: MIT
#include "app/FailureReport.h"

#include "imaging/Exceptions.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace quarnel {
namespace {

TEST(FormatFailureReport, FillsTheFormatAndEndsTheMessageWithAFullStop) {
    const struct {
        const char* Message;
        const char* Expected;
    } cases[] = {
        {"Cannot open file a.bmp", "Exception EFOpenError in module quarnel at 00000000.\n"
                                   "Cannot open file a.bmp."},
        {"Ends with one.", "Exception EFOpenError in module quarnel at 00000000.\nEnds with one."},
        {"", "Exception EFOpenError in module quarnel at 00000000.\n"},
        {"Asks?", "Exception EFOpenError in module quarnel at 00000000.\nAsks?."},
        {"a.b.", "Exception EFOpenError in module quarnel at 00000000.\na.b."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        EXPECT_EQ(FormatFailureReport({"EFOpenError", nullptr, c.Message}, "quarnel"), c.Expected);
    }
}

[[gnu::noinline]] void FailInHere() {
    throw OpenError("x.bmp");
}
[[gnu::noinline]] void FailInThere() {
    throw OpenError("y.bmp");
}

Failure FailureFrom(void (*raise)()) {
    try {
        raise();
    } catch (...) {
        return CurrentFailure();
    }
    return {};
}

// The recorded address lies in the code that raised the failure, relative to the module's base.
TEST(CodeOffset, PointsIntoTheFunctionThatRaisedTheFailure) {
    const Failure failure = FailureFrom(&FailInHere);
    Dl_info info{};
    const auto function = reinterpret_cast<std::uintptr_t>(&FailInHere);
    ASSERT_NE(dladdr(reinterpret_cast<const void*>(function), &info), 0);
    const auto base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    const std::uint32_t offset = CodeOffset(failure.Address);
    EXPECT_GT(base + offset, function);
    EXPECT_LT(base + offset, function + 4096);
    const std::string report = FormatFailureReport(failure, "m");
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", offset);
    EXPECT_NE(report.find(std::string(" at ") + hex + ".\n"), std::string::npos) << report;
}

TEST(CodeOffset, TellsThrowSitesOfTheSameKindApart) {
    EXPECT_NE(CodeOffset(FailureFrom(&FailInHere).Address),
              CodeOffset(FailureFrom(&FailInThere).Address));
}

TEST(CodeOffset, IsZeroForAnUnknownAddress) {
    EXPECT_EQ(CodeOffset(nullptr), 0u);
}

template <class Thrower> Failure FailureOf(Thrower thrower) {
    try {
        thrower();
    } catch (...) {
        return CurrentFailure();
    }
    ADD_FAILURE() << "nothing thrown";
    return {};
}

TEST(CurrentFailure, NamesEveryKindOfFailure) {
    const Failure ours = FailureOf([] { throw JpegError(40); });
    EXPECT_EQ(ours.Kind, "EJPEG");
    EXPECT_EQ(ours.Message, "JPEG error #40");
    EXPECT_NE(ours.Address, nullptr);

    const Failure memory = FailureOf([] { throw std::bad_alloc(); });
    EXPECT_EQ(memory.Kind, "EOutOfMemory");
    EXPECT_EQ(memory.Message, "Out of memory");

    const Failure foreign = FailureOf([] { throw std::length_error("too long"); });
    EXPECT_EQ(foreign.Kind, "std::length_error");
    EXPECT_EQ(foreign.Message, "too long");
    EXPECT_EQ(foreign.Address, nullptr);

    const Failure unknown = FailureOf([] { throw 42; });
    EXPECT_EQ(unknown.Kind, "Exception");
    EXPECT_EQ(unknown.Message, "");
}

} // namespace
} // namespace quarnel
