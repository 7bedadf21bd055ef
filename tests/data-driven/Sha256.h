// SPDX-License-Identifier: MIT
// SHA-256, so that a picture's expected pixels are named by the digest sha256sum gives for the same
// bytes, and an independent program's decoding can be compared with one command.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quarnel::test {

// The digest in lower-case hexadecimal.
std::string Sha256Hex(std::span<const std::uint8_t> bytes);

} // namespace quarnel::test
