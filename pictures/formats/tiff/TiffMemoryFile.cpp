// SPDX-License-Identifier: MIT
#include "pictures/formats/tiff/TiffMemoryFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace quarnel {

namespace {

TiffMemoryFile& FileOf(thandle_t handle) {
    return *static_cast<TiffMemoryFile*>(handle);
}

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t size) {
    TiffMemoryFile& file = FileOf(handle);
    if (size <= 0 || file.Position >= file.Bytes.size()) {
        return 0;
    }
    const auto count = std::min<std::uint64_t>(static_cast<std::uint64_t>(size),
                                               file.Bytes.size() - file.Position);
    std::memcpy(buffer, file.Bytes.data() + file.Position, count);
    file.Position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) {
    return -1;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
    TiffMemoryFile& file = FileOf(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR) {
        base = file.Position;
    } else if (whence == SEEK_END) {
        base = file.Bytes.size();
    }
    // Offsets arrive unsigned; a negative relative move wraps around, as in two's complement.
    file.Position = base + offset;
    return file.Position;
}

int CloseProc(thandle_t) {
    return 0;
}

toff_t SizeProc(thandle_t handle) {
    return FileOf(handle).Bytes.size();
}

int MapProc(thandle_t handle, void** base, toff_t* size) {
    TiffMemoryFile& file = FileOf(handle);
    // libtiff only reads through the mapping of a file opened for reading.
    *base = const_cast<std::uint8_t*>(file.Bytes.data());
    *size = file.Bytes.size();
    return 1;
}

void UnmapProc(thandle_t, void*, toff_t) {}

} // namespace

TIFF* OpenTiffInMemory(TiffMemoryFile& file, TIFFOpenOptions* options) {
    return TIFFClientOpenExt("memory", "r", &file, ReadProc, WriteProc, SeekProc, CloseProc,
                             SizeProc, MapProc, UnmapProc, options);
}

} // namespace quarnel
