// SPDX-License-Identifier: MIT
// Decoding one image of an icon file into a 32-bit picture with straight alpha, rows top first.
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Exceptions.h"

#include <cstdint>
#include <memory>
#include <span>

namespace quarnel::icon {

// Far beyond any real icon, small enough that a picture of this size fits in memory.
inline constexpr std::uint32_t kMaxSide = 4096;

[[noreturn]] inline void Invalid() {
    throw EInvalidGraphic(messages::kInvalidIcon);
}

// A device-independent bitmap whose height counts the colour rows and the AND mask rows. A set
// mask bit makes its pixel transparent, unless the 32-bit colours carry an alpha of their own.
std::shared_ptr<TBitmapImage> DecodeIconDib(std::span<const std::uint8_t> data);

// A PNG-compressed image, decoded with libpng: the stored sample values, 16-bit ones by their high
// byte, whatever gamma or colour space the image names.
std::shared_ptr<TBitmapImage> DecodeIconPng(std::span<const std::uint8_t> data);

// An empty 32-bit picture of the given size, rows stored top row first.
std::shared_ptr<TBitmapImage> NewAlphaImage(int width, int height);

} // namespace quarnel::icon
