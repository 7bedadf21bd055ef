// SPDX-License-Identifier: MIT
// The on-disk layout of a Kodak Photo CD image pack: the base image (768 × 512) is stored from
// sector 96 on, in pairs of rows: two luma rows, then one row of each chroma plane at half
// resolution in both directions. The image pack header (sector 1) holds the attributes byte, whose
// low two bits say how far the stored picture is to be turned counter-clockwise, in quarter turns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quarnel::pcd {

inline constexpr std::size_t kSectorSize = 2048;
inline constexpr std::size_t kSignatureOffset = kSectorSize;
inline constexpr std::string_view kSignature = "PCD_IPI";
inline constexpr std::size_t kAttributesOffset = kSignatureOffset + 0x602;
inline constexpr std::uint8_t kQuarterTurnsMask = 0x03;
inline constexpr std::size_t kBaseOffset = 96 * kSectorSize;

inline constexpr int kBaseWidth = 768;
inline constexpr int kBaseHeight = 512;
inline constexpr std::size_t kRowPairBytes = 2 * kBaseWidth + 2 * (kBaseWidth / 2);
inline constexpr std::size_t kBaseBytes = kRowPairBytes * (kBaseHeight / 2);

} // namespace quarnel::pcd
