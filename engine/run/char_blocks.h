// The characters of a line looked at 64 at a time, for the line loop and the comma split:
// whether any is illegal or a double quote, the checksum of the line, and where its commas
// are. With SSE2 (every x86-64 processor) a block is four compares of 16 characters per
// class; an x86-64 processor with AVX2 and POPCNT (asked once, on first use) takes two compares
// of 32 and writes eight comma positions per store; elsewhere the same answers come from a
// loop over its characters, which is compiled everywhere so that it is tested everywhere.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#define CHAR_BLOCKS_WIDE 1
#include <immintrin.h>
#endif

namespace char_blocks {

constexpr std::size_t BLOCK = 64;

// Bit j set where p[j] is a comma, for the 64 bytes at p: one character at a time, the way of
// every processor.
inline uint64_t comma_bits_portable(const char* p) {
    uint64_t bits = 0;
    for (std::size_t j = 0; j < BLOCK; ++j)
        if (p[j] == ',') bits |= uint64_t{1} << j;
    return bits;
}

// The same, for the 64 bytes at p, all of which must be readable.
inline uint64_t comma_bits(const char* p) {
#if defined(__SSE2__)
    uint64_t bits = 0;
    const __m128i comma = _mm_set1_epi8(',');
    for (int j = 0; j < 4; ++j) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * j));
        bits |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chars, comma)))} << (16 * j);
    }
    return bits;
#else
    return comma_bits_portable(p);
#endif
}

// The number of set bits, by adding neighbouring counts in parallel: the processors of the
// baseline have no instruction for it, and the library call would cost more than this.
inline unsigned bit_count(uint64_t bits) {
    bits = bits - ((bits >> 1) & 0x5555555555555555ULL);
    bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<unsigned>((bits * 0x0101010101010101ULL) >> 56);
}

// The position of the lowest set bit, or 63 when none is set: with the top bit set the
// operand is never zero, so the count needs no test of its own.
inline uint32_t lowest_bit(uint64_t bits) {
    return static_cast<uint32_t>(std::countr_zero(bits | uint64_t{1} << 63));
}

// Writes base plus the position of every set bit of bits, in order, from out[0]; returns their
// number. Eight are written whatever their number (those past it hold nothing of use), then
// eight more when there are more than eight, so out must have room for max(16, count)
// entries: a fixed run of writes costs no mispredicted branch where a loop over the bits would
// end at a different count in every block.
inline std::size_t extract_positions(uint64_t bits, uint32_t base, uint32_t* out) {
    const std::size_t count = bit_count(bits);
    // Eight positions from out, with the bits taken cleared.
    auto write_eight = [base](uint64_t& rest, uint32_t* to) {
#if defined(__GNUC__)
#pragma GCC unroll 8
#endif
        for (int k = 0; k < 8; ++k) {
            to[k] = base + lowest_bit(rest);
            rest &= rest - 1;
        }
    };
    write_eight(bits, out);
    if (count > 8) {
        write_eight(bits, out + 8);
        for (std::size_t k = 16; bits != 0; ++k) {
            out[k] = base + lowest_bit(bits);
            bits &= bits - 1;
        }
    }
    return count;
}

// What one pass over the characters of a line finds.
struct TextScan {
    bool plain;          // every character from 0x20 to 0x7F
    bool quoted;         // a double quote among them
    uint8_t sum;         // the XOR of the characters that are not blanks
    std::size_t commas;  // the number of commas, when they were asked for
};

// scan_text one character at a time, the way of every processor; it reads only the text.
template <bool WithCommas>
TextScan scan_text_portable(const char* p, std::size_t length, uint32_t* commas) {
    std::size_t found = 0;
    bool plain = true, quoted = false;
    unsigned char sum = 0;
    for (std::size_t block = 0; block < length; block += BLOCK) {
        uint64_t comma_mask = 0;
        for (std::size_t j = 0; j < BLOCK && block + j < length; ++j) {
            const auto c = static_cast<unsigned char>(p[block + j]);
            if (c < 0x20 || c > 0x7F) plain = false;
            if (c == '"') quoted = true;
            if (c != ' ') sum = static_cast<unsigned char>(sum ^ c);
            if (c == ',') comma_mask |= uint64_t{1} << j;
        }
        if constexpr (WithCommas) found += extract_positions(comma_mask, static_cast<uint32_t>(block), commas + found);
    }
    return {plain, quoted, sum, found};
}

#if defined(__SSE2__)
// The XOR of the sixteen bytes of v.
inline uint8_t xor_of_bytes(__m128i v) {
    v = _mm_xor_si128(v, _mm_srli_si128(v, 8));
    v = _mm_xor_si128(v, _mm_srli_si128(v, 4));
    v = _mm_xor_si128(v, _mm_srli_si128(v, 2));
    v = _mm_xor_si128(v, _mm_srli_si128(v, 1));
    return static_cast<uint8_t>(_mm_cvtsi128_si32(v));
}
#endif

// Scans the length characters at p. The bytes from p up to the end of the block of 64 in which
// the text ends must be readable; those past the text are never taken into account. When
// WithCommas, the positions of the commas are written to commas as extract_positions writes
// them, so it needs room for length + 16 entries.
template <bool WithCommas>
TextScan scan_text(const char* p, std::size_t length, uint32_t* commas) {
#if defined(__SSE2__)
    std::size_t found = 0;
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i lowest = _mm_set1_epi8(0x20);  // as signed bytes, 0x80 to 0xFF are below it too
    const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m128i illegal = _mm_setzero_si128(), quotes = _mm_setzero_si128(), folded = _mm_setzero_si128();
    // The characters of one block, the last one (Tail) with the bytes past the text cleared
    // and kept out of the illegal ones.
    auto take_block = [&]<bool Tail>(std::size_t block) {
        uint64_t comma_mask = 0;
#if defined(__GNUC__)
#pragma GCC unroll 4
#endif
        for (std::size_t j = 0; j < 4; ++j) {
            const std::size_t at = block + 16 * j;
            __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
            __m128i low = _mm_cmplt_epi8(chars, lowest);
            if constexpr (Tail) {
                const std::size_t left = length > at ? std::min<std::size_t>(length - at, 16) : 0;
                const __m128i kept = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(left)), index);
                chars = _mm_and_si128(chars, kept);
                low = _mm_and_si128(low, kept);
            }
            illegal = _mm_or_si128(illegal, low);
            quotes = _mm_or_si128(quotes, _mm_cmpeq_epi8(chars, quote));
            folded = _mm_xor_si128(folded, _mm_andnot_si128(_mm_cmpeq_epi8(chars, blank), chars));
            if constexpr (WithCommas)
                comma_mask |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chars, comma)))} << (16 * j);
        }
        if constexpr (WithCommas) found += extract_positions(comma_mask, static_cast<uint32_t>(block), commas + found);
    };
    std::size_t block = 0;
    for (; block + BLOCK <= length; block += BLOCK) take_block.template operator()<false>(block);
    if (block < length) take_block.template operator()<true>(block);
    return {_mm_movemask_epi8(illegal) == 0, _mm_movemask_epi8(quotes) != 0, xor_of_bytes(folded), found};
#else
    return scan_text_portable<WithCommas>(p, length, commas);
#endif
}

#if defined(CHAR_BLOCKS_WIDE)
// For each byte, the positions of its set bits in order; the rest of its eight are 0.
struct BitPositions {
    uint8_t of[256][8];
    uint8_t count[256];
    constexpr BitPositions() : of{}, count{} {
        for (unsigned byte = 0; byte < 256; ++byte) {
            unsigned n = 0;
            for (unsigned j = 0; j < 8; ++j)
                if ((byte & (1u << j)) != 0) of[byte][n++] = static_cast<uint8_t>(j);
            count[byte] = static_cast<uint8_t>(n);
        }
    }
};
inline constexpr BitPositions bit_positions{};

// For the last block of a text: byte i is set when i is below 64, so the 64 bytes from
// 64 - left on are set exactly for the first left characters.
inline constexpr struct KeepMask {
    char of[2 * BLOCK];
    constexpr KeepMask() : of{} {
        for (std::size_t i = 0; i < BLOCK; ++i) of[i] = static_cast<char>(0xFF);
    }
} keep_mask{};

// The positions each group of eight characters of a block adds to its commas' own: 8k.
inline constexpr struct GroupOffsets {
    alignas(32) uint32_t of[8][8];
    constexpr GroupOffsets() : of{} {
        for (unsigned k = 0; k < 8; ++k)
            for (unsigned j = 0; j < 8; ++j) of[k][j] = 8 * k;
    }
} group_offsets{};

// What scan_text_wide keeps of the blocks seen so far.
struct WideClasses {
    __m256i illegal, quotes, folded;
};

// One block of scan_text_wide: its characters folded into seen, and the mask of its commas.
// In the last block (Tail), of left characters, the bytes past the text are cleared and kept
// out. With Copy, the block is stored at copy as it is taken, cleared bytes and all.
template <bool Tail, bool Copy>
[[gnu::target("avx2,popcnt"), gnu::always_inline]] inline uint64_t wide_block(const char* p, std::size_t left,
                                                                               WideClasses& seen, char* copy) {
    uint64_t comma_mask = 0;
#pragma GCC unroll 2
    for (std::size_t j = 0; j < 2; ++j) {
        __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * j));
        // As signed bytes, 0x80 to 0xFF are below 0x20 too.
        __m256i low = _mm256_cmpgt_epi8(_mm256_set1_epi8(0x20), chars);
        if constexpr (Tail) {
            const __m256i kept =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(keep_mask.of + BLOCK - left + 32 * j));
            chars = _mm256_and_si256(chars, kept);
            low = _mm256_and_si256(low, kept);
        }
        if constexpr (Copy) _mm256_storeu_si256(reinterpret_cast<__m256i*>(copy + 32 * j), chars);
        seen.illegal = _mm256_or_si256(seen.illegal, low);
        seen.quotes = _mm256_or_si256(seen.quotes, _mm256_cmpeq_epi8(chars, _mm256_set1_epi8('"')));
        seen.folded = _mm256_xor_si256(seen.folded,
                                       _mm256_andnot_si256(_mm256_cmpeq_epi8(chars, _mm256_set1_epi8(' ')), chars));
        comma_mask |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(chars, _mm256_set1_epi8(','))))}
                      << (32 * j);
    }
    return comma_mask;
}

// Writes the positions of the commas of comma_mask, a block's from base, to out: one store of
// eight positions from the table for each eight characters (those past their count hold
// nothing of use). Returns their number.
[[gnu::target("avx2,popcnt"), gnu::always_inline]] inline std::size_t wide_positions(uint64_t comma_mask,
                                                                                      uint32_t base, uint32_t* out) {
    const __m256i from = _mm256_set1_epi32(static_cast<int>(base));
    uint8_t bytes[8];  // byte k: the commas of characters 8k to 8k + 7 (x86 is little-endian)
    std::memcpy(bytes, &comma_mask, sizeof bytes);
    std::size_t at = 0;
#pragma GCC unroll 8
    for (unsigned k = 0; k < 8; ++k) {
        const unsigned byte = bytes[k];
        const __m256i positions =
            _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bit_positions.of[byte])));
        const __m256i offset = _mm256_load_si256(reinterpret_cast<const __m256i*>(group_offsets.of[k]));
        // Each store starts where the commas before it end, so it covers what the last one
        // wrote past its own.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at),
                            _mm256_add_epi32(positions, _mm256_add_epi32(from, offset)));
        at += bit_positions.count[byte];
    }
    return static_cast<std::size_t>(__builtin_popcountll(comma_mask));
}

// scan_text with the compares of 32 characters and the bit count of AVX2 processors: the same
// answers, read from the same bytes, and the commas written by wide_positions, so commas needs
// the same room. With Copy, the text is copied to copy as it is read, followed by NUL bytes to
// the end of the block in which it ends.
template <bool WithCommas, bool Copy = false>
[[gnu::target("avx2,popcnt")]] TextScan scan_text_wide(const char* p, std::size_t length, uint32_t* commas,
                                                       char* copy = nullptr) {
    std::size_t found = 0;
    WideClasses seen{_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
    std::size_t block = 0;
    for (; block + BLOCK <= length; block += BLOCK) {
        const uint64_t comma_mask = wide_block<false, Copy>(p + block, BLOCK, seen, Copy ? copy + block : nullptr);
        if constexpr (WithCommas) found += wide_positions(comma_mask, static_cast<uint32_t>(block), commas + found);
    }
    if (block < length) {
        const uint64_t comma_mask =
            wide_block<true, Copy>(p + block, length - block, seen, Copy ? copy + block : nullptr);
        if constexpr (WithCommas) found += wide_positions(comma_mask, static_cast<uint32_t>(block), commas + found);
    }
    const __m128i half =
        _mm_xor_si128(_mm256_castsi256_si128(seen.folded), _mm256_extracti128_si256(seen.folded, 1));
    return {_mm256_testz_si256(seen.illegal, seen.illegal) != 0, _mm256_testz_si256(seen.quotes, seen.quotes) == 0,
            xor_of_bytes(half), found};
}

// Whether this processor runs scan_text_wide.
inline bool wide_scan_available() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt"); }
#else
inline bool wide_scan_available() { return false; }
#endif

// Whether the line loop takes the wide pass: the processor is asked once, on first use, for
// every caller.
inline bool wide_scan() {
    static const bool wide = wide_scan_available();
    return wide;
}

// The pass the line loop takes: scan_text_wide where the processor has it, else scan_text,
// with the same answers and the same needs.
template <bool WithCommas>
TextScan scan_line(const char* p, std::size_t length, uint32_t* commas) {
#if defined(CHAR_BLOCKS_WIDE)
    if (wide_scan()) return scan_text_wide<WithCommas>(p, length, commas);
#endif
    return scan_text<WithCommas>(p, length, commas);
}

// The length of the text of length characters rounded up to whole blocks: what scan_copy_line
// writes.
inline std::size_t whole_blocks(std::size_t length) { return (length + BLOCK - 1) / BLOCK * BLOCK; }

// scan_copy_line as a copy followed by scan_text: the way of the processors without the wide pass.
template <bool WithCommas>
TextScan scan_copy_text(const char* from, std::size_t length, char* out, uint32_t* commas) {
    std::memcpy(out, from, length);
    std::memset(out + length, 0, whole_blocks(length) - length);
    return scan_text<WithCommas>(out, length, commas);
}

// scan_line over the length characters at from, which are copied to out as they are read: out
// then holds them followed by NUL bytes up to whole_blocks(length). The bytes from `from` up to
// that end must be readable, and out must have room for them.
template <bool WithCommas>
TextScan scan_copy_line(const char* from, std::size_t length, char* out, uint32_t* commas) {
#if defined(CHAR_BLOCKS_WIDE)
    if (wide_scan()) return scan_text_wide<WithCommas, true>(from, length, commas, out);
#endif
    return scan_copy_text<WithCommas>(from, length, out, commas);
}

}  // namespace char_blocks
