// SPDX-License-Identifier: MIT
#include "pictures/formats/tiff/TiffStreamFile.h"

#include "imaging/Stream.h"

#include <cstdio>
#include <limits>

namespace quarnel {

namespace {

TiffStreamFile& FileOf(thandle_t handle) {
    return *static_cast<TiffStreamFile*>(handle);
}

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t size) {
    if (size <= 0) {
        return 0;
    }
    return static_cast<tmsize_t>(
        FileOf(handle).Stream.Read(buffer, static_cast<std::size_t>(size)));
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) {
    return -1;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
    TiffStreamFile& file = FileOf(handle);
    std::uint64_t base = file.Start;
    if (whence == SEEK_CUR) {
        base = file.Stream.Position();
    } else if (whence == SEEK_END) {
        base = file.Stream.Size();
    }
    // Offsets arrive unsigned; a negative relative move wraps around, as in two's complement.
    const std::uint64_t position = base + offset;
    if (position < file.Start) {
        return std::numeric_limits<toff_t>::max(); // before the file: libtiff's -1
    }
    file.Stream.Seek(position);
    return position - file.Start;
}

int CloseProc(thandle_t) {
    return 0;
}

toff_t SizeProc(thandle_t handle) {
    return FileOf(handle).Stream.Size() - FileOf(handle).Start;
}

int MapProc(thandle_t handle, void** base, toff_t* size) {
    const TiffStreamFile& file = FileOf(handle);
    // libtiff only reads through the mapping of a file opened for reading.
    *base = const_cast<std::uint8_t*>(file.InMemory.data());
    *size = file.InMemory.size();
    return file.InMemory.empty() ? 0 : 1;
}

void UnmapProc(thandle_t, void*, toff_t) {}

} // namespace

TIFF* OpenTiffStream(TiffStreamFile& file, TIFFOpenOptions* options) {
    file.Stream.Seek(file.Start); // libtiff reads the header from where the stream is
    // "m": no mapping; strips are read as they are decoded.
    return TIFFClientOpenExt("stream", file.InMemory.empty() ? "rm" : "r", &file, ReadProc,
                             WriteProc, SeekProc, CloseProc, SizeProc, MapProc, UnmapProc, options);
}

} // namespace quarnel
