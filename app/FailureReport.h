// SPDX-License-Identifier: MIT
// The last-chance report of a failure that nothing else caught.
#pragma once

#include <cstdint>
#include <string>

namespace quarnel {

struct Failure {
    std::string Kind;              // the failure's class name
    const void* Address = nullptr; // where it was raised; null when unknown
    std::string Message;
};

// The failure being handled; call only inside a catch block.
Failure CurrentFailure();

// The address relative to the load address of the module that holds it (0 when unknown).
std::uint32_t CodeOffset(const void* address);

// Where the address lies, as the module's file name and the offset in it
// ("libquarnel_imaging.so+0x93ad"); empty when unknown.
std::string CodeLocation(const void* address);

// "Exception <kind> in module <module> at <8 hex digits>.\n<message>", with a full stop after a
// message that is not empty and does not end with one.
std::string FormatFailureReport(const Failure& failure, const std::string& moduleName);

} // namespace quarnel
