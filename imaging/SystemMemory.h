// SPDX-License-Identifier: MIT
// Memory for pictures straight from the system. The first touch of each fresh page is dear on
// virtual machines, so blocks from a few hundred KiB take transparent huge pages where the kernel
// offers them, filled in by one system call.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quarnel {

struct TSystemBlock {
    std::uint8_t* Data = nullptr;
    std::size_t Mapped = 0; // the length to unmap; 0 for a block from the heap
};

// A zero-filled block of at least size bytes; Data is null when the system has no memory for it.
TSystemBlock AllocateSystemBlock(std::size_t size);
void FreeSystemBlock(const TSystemBlock& block);

// Gives a block's memory back, as the deleter of a smart pointer to its data.
struct TSystemBlockFree {
    std::size_t Mapped = 0;
    void operator()(std::uint8_t* data) const { FreeSystemBlock({data, Mapped}); }
};

// Fills in the pages that lie wholly inside a large block [data, data + size), so writing there
// faults no more.
void PrefaultPages(void* data, std::size_t size);

} // namespace quarnel
