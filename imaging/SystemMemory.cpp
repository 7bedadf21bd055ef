// SPDX-License-Identifier: MIT
#include "imaging/SystemMemory.h"

#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace quarnel {

namespace {

// Smaller blocks come from the heap, which reuses memory the process has touched already.
constexpr std::size_t kMappedFrom = std::size_t{256} << 10;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t PageSize() {
    static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t RoundUp(std::size_t value, std::size_t step) {
    return (value + step - 1) / step * step;
}

// Whether the kernel gives huge pages to the memory that asks for them: "always" or "madvise" is
// the setting in force, shown between brackets.
bool HugePagesOffered() {
    static const bool offered = [] {
        const int fd = open("/sys/kernel/mm/transparent_hugepage/enabled", O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        char text[64] = {};
        const ssize_t length = read(fd, text, sizeof text - 1);
        close(fd);
        const std::string_view setting(text, length > 0 ? static_cast<std::size_t>(length) : 0);
        return setting.find("[always]") != std::string_view::npos ||
               setting.find("[madvise]") != std::string_view::npos;
    }();
    return offered;
}

// Writable, zero-filled pages. A huge page costs less than even a few hundred small ones, so a
// block takes whole huge pages, starting on a 2 MiB boundary: the spare head and tail of a larger
// mapping go back at once.
TSystemBlock MapBlock(std::size_t size) {
    const bool huge = HugePagesOffered();
    const std::size_t length = RoundUp(size, huge ? kHugePage : PageSize());
    const std::size_t reserved = huge ? length + kHugePage : length;
    void* mapped =
        mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return {};
    }
    auto* start = static_cast<std::uint8_t*>(mapped);
    if (huge) {
        const auto address = reinterpret_cast<std::uintptr_t>(start);
        const std::size_t head = RoundUp(address, kHugePage) - address;
        std::uint8_t* aligned = start + head;
        if (head != 0) {
            munmap(start, head);
        }
        munmap(aligned + length, kHugePage - head);
        start = aligned;
        madvise(start, length, MADV_HUGEPAGE);
    }
    return {start, length};
}

} // namespace

TSystemBlock AllocateSystemBlock(std::size_t size) {
    if (size < kMappedFrom) {
        return {static_cast<std::uint8_t*>(std::calloc(size == 0 ? 1 : size, 1)), 0};
    }
    TSystemBlock block = MapBlock(size);
    if (block.Data != nullptr) {
        PrefaultPages(block.Data, size);
    }
    return block;
}

void FreeSystemBlock(const TSystemBlock& block) {
    if (block.Mapped != 0) {
        munmap(block.Data, block.Mapped);
    } else {
        std::free(block.Data);
    }
}

void PrefaultPages(void* data, std::size_t size) {
    // A few pages fault in faster than the call takes.
    if (size < kMappedFrom) {
        return;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(data);
    const std::size_t head = RoundUp(address, PageSize()) - address;
    const std::size_t whole = size > head ? (size - head) / PageSize() * PageSize() : 0;
    if (whole != 0) {
        // Only a hint: older kernels refuse it, and the pages then fault in one by one.
        madvise(static_cast<std::uint8_t*>(data) + head, whole, MADV_POPULATE_WRITE);
    }
}

} // namespace quarnel
