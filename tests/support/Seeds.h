// SPDX-License-Identifier: MIT
// Seed corpora for the fuzz targets, made by the same writers the tests use.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quarnel::test {

using Seeds = std::vector<std::vector<std::uint8_t>>;

// Target name (the extension it reads, or "bmp_to_jpeg") to its seeds.
std::map<std::string, Seeds> AllSeeds();

// Each reader's tests provide their own; the pack's formats theirs in PackFixtures.h.
Seeds BmpSeeds();
Seeds JpegSeeds();
Seeds IconSeeds();
Seeds WmfSeeds();
Seeds EmfSeeds();

} // namespace quarnel::test
