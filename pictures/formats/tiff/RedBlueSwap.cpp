// SPDX-License-Identifier: MIT
#include "pictures/formats/tiff/RedBlueSwap.h"

#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace quarnel::tiff {

namespace {

#if defined(__x86_64__)
// Sixteen pixels at a time: three vectors of 48 bytes, each byte shuffled from its own vector or,
// at the two seams, from the neighbouring one (-1 leaves a zero to be filled in by the other).
// A byte swap at a time costs as much as reading the file; this costs a fifth of it.
__attribute__((target("ssse3"))) std::uint8_t* SwapSixteens(std::uint8_t* at,
                                                            const std::uint8_t* end) {
    const __m128i firstOwn = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, -1);
    const __m128i firstNext =
        _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1);
    const __m128i middlePrevious =
        _mm_setr_epi8(-1, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i middleOwn = _mm_setr_epi8(0, -1, 4, 3, 2, 7, 6, 5, 10, 9, 8, 13, 12, 11, -1, 15);
    const __m128i middleNext =
        _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, -1);
    const __m128i lastPrevious =
        _mm_setr_epi8(14, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i lastOwn = _mm_setr_epi8(-1, 3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13);
    for (; end - at >= 48; at += 48) {
        auto* vectors = reinterpret_cast<__m128i*>(at);
        const __m128i first = _mm_loadu_si128(vectors);
        const __m128i middle = _mm_loadu_si128(vectors + 1);
        const __m128i last = _mm_loadu_si128(vectors + 2);
        _mm_storeu_si128(vectors, _mm_or_si128(_mm_shuffle_epi8(first, firstOwn),
                                               _mm_shuffle_epi8(middle, firstNext)));
        _mm_storeu_si128(vectors + 1,
                         _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(first, middlePrevious),
                                                   _mm_shuffle_epi8(middle, middleOwn)),
                                      _mm_shuffle_epi8(last, middleNext)));
        _mm_storeu_si128(vectors + 2, _mm_or_si128(_mm_shuffle_epi8(middle, lastPrevious),
                                                   _mm_shuffle_epi8(last, lastOwn)));
    }
    return at;
}
#endif

} // namespace

void SwapRedAndBlue(std::uint8_t* pixels, std::size_t count) {
    std::uint8_t* at = pixels;
    const std::uint8_t* end = pixels + 3 * count;
#if defined(__x86_64__)
    if (__builtin_cpu_supports("ssse3")) {
        at = SwapSixteens(at, end);
    }
#endif
    for (; at < end; at += 3) {
        std::swap(at[0], at[2]);
    }
}

} // namespace quarnel::tiff
