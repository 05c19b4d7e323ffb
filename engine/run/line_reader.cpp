// Text-mode line reading over a raw byte stream, with a buffer of its own.
#include "engine/run/line_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/run/char_blocks.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void LineReader::attach(std::FILE* file) {
    file_ = file;
    pos_ = len_ = 0;
    ended_ = failed_ = false;
}

void LineReader::rewind() {
    if (file_ != nullptr) std::fseek(file_, 0, SEEK_SET);
    pos_ = len_ = 0;
    ended_ = failed_ = false;
}

bool LineReader::fill() {
    if (ended_ || file_ == nullptr) return false;
    len_ = std::fread(buffer_, 1, BUFFER_SIZE, file_);
    pos_ = 0;
    std::memset(buffer_ + len_, 0, PAD);
    if (len_ == 0) {
        if (std::ferror(file_)) failed_ = true;
        ended_ = true;
        return false;
    }
    next_cr_ = find('\r');
    next_end_ = find(0x1A);
    return true;
}

// The position of the next c in the buffer from pos_ on, or len_.
std::size_t LineReader::find(unsigned char c) const {
    const void* at = std::memchr(buffer_ + pos_, c, len_ - pos_);
    return at == nullptr ? len_ : static_cast<std::size_t>(static_cast<const unsigned char*>(at) - buffer_);
}

// The carriage return and the 0x1A looked for again once the reading position has passed them.
// Part of every line's path, so compiled into both callers.
[[gnu::always_inline]] inline void LineReader::look_for_specials() {
    if (next_cr_ < pos_) next_cr_ = find('\r');
    if (next_end_ < pos_) next_end_ = find(0x1A);
}

// The next character of the text stream, or EOF.
int LineReader::get() {
    if (pos_ == len_ && !fill()) return EOF;
    int c = buffer_[pos_++];
    if (c == 0x1A) {
        ended_ = true;
        pos_ = len_ = 0;
        return EOF;
    }
    if (c == '\r') {
        if (pos_ == len_ && !fill()) return '\r';
        if (buffer_[pos_] == '\n') {
            ++pos_;
            return '\n';
        }
    }
    return c;
}

namespace {

constexpr std::size_t CHUNK_CLEAR = 32;  // the NUL and the at most 31 bytes a copy writes past its characters

#if defined(__SSE2__)
constexpr std::size_t CHUNK = 16;

// Copies the bytes at from to out up to and including the first line feed among the first
// limit of them, or all limit bytes when there is none, and returns how many that is. It
// copies 32 bytes at a time while it looks for the line feed in them, so it reads up to 31
// bytes past the limit and writes up to 31 bytes past what it returns.
std::size_t copy_to_feed(const unsigned char* from, std::size_t limit, char* out) {
    const __m128i feed = _mm_set1_epi8('\n');
    for (std::size_t i = 0; i < limit; i += 2 * CHUNK) {  // two chunks a turn, one test for both
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + CHUNK));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + CHUNK), second);
        const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(first, feed))) |
                          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(second, feed))) << CHUNK;
        if (bits != 0) return std::min(i + static_cast<std::size_t>(std::countr_zero(bits)) + 1, limit);
    }
    return limit;
}
#endif

#if defined(CHAR_BLOCKS_WIDE)
// The first line feed among the limit bytes at from, or null: 64 bytes a test, so it reads up
// to 63 bytes past the limit.
[[gnu::target("avx2")]] const unsigned char* find_feed_wide(const unsigned char* from, std::size_t limit) {
    const __m256i feed = _mm256_set1_epi8('\n');
    for (std::size_t i = 0; i < limit; i += 64) {
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i + 32));
        const uint64_t bits = uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(first, feed)))} |
                              uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(second, feed)))} << 32;
        if (bits != 0) {
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(bits));
            return at < limit ? from + at : nullptr;
        }
    }
    return nullptr;
}
#endif

// The first line feed among the limit bytes at from, or null; it may read up to 63 bytes past
// the limit.
const unsigned char* find_feed(const unsigned char* from, std::size_t limit) {
#if defined(CHAR_BLOCKS_WIDE)
    if (char_blocks::wide_scan()) return find_feed_wide(from, limit);
#endif
    return static_cast<const unsigned char*>(std::memchr(from, '\n', limit));
}

}  // namespace

// Copies whole runs of plain characters at a time: a run ends at the line feed, at a carriage
// return or 0x1A (which take the character-wise path above) or at the size limit. Where the
// next carriage return and 0x1A stand is kept from one line to the next, so a line costs one
// search for its line feed, made while it is copied.
std::size_t LineReader::read_line(char* out, std::size_t size) {
    std::size_t n = 0;
    if (size == 0) return 0;
    bool overran = false;  // a copy of 32 bytes at a time wrote past the characters it stored
    while (n + 1 < size) {
        if (pos_ == len_ && !fill()) break;
        const unsigned char* from = buffer_ + pos_;
        const std::size_t run = std::min(len_ - pos_, size - 1 - n);
        look_for_specials();
        const std::size_t special = next_cr_ < next_end_ ? next_cr_ : next_end_;
        // The plain characters before the run's end or the next special character, up to and
        // including the first line feed among them.
        const std::size_t limit = std::min(special - pos_, run);
        std::size_t plain;
#if defined(__SSE2__)
        const std::size_t room = size - n;
        if (room > 2 * CHUNK_CLEAR) {
            // As far as leaves room for the bytes written past the characters copied; a copy
            // stopped short of the limit for room gives its next character to the path below.
            const std::size_t reach = std::min(limit, room - 2 * CHUNK_CLEAR);
            plain = copy_to_feed(from, reach, out + n);
            overran = true;
        } else
#endif
        {
            const auto* feed = static_cast<const unsigned char*>(std::memchr(from, '\n', limit));
            plain = feed != nullptr ? static_cast<std::size_t>(feed - from) + 1 : limit;
            std::memcpy(out + n, from, plain);
        }
        n += plain;
        pos_ += plain;
        if (plain > 0 && out[n - 1] == '\n') break;  // the line feed is stored
        if (plain == run) continue;
        const int c = get();  // a carriage return or 0x1A with its text-mode meaning, or any character
        if (c == EOF) break;
        out[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    // The NUL, and NUL bytes over what the copies wrote past the characters.
    if (overran && size - n >= CHUNK_CLEAR) {
        std::memset(out + n, 0, CHUNK_CLEAR);
    } else if (overran) {
        std::memset(out + n, 0, size - n);
    } else {
        out[n] = '\0';
    }
    return n;
}

bool LineReader::take_plain_line(std::size_t size, const char** text, std::size_t* length) {
    if (size < 2) return false;
    if (pos_ == len_ && !fill()) return false;
    const unsigned char* from = buffer_ + pos_;
    // The search reads past its limit no further than the PAD bytes after the data.
    const unsigned char* feed = find_feed(from, std::min(len_ - pos_, size - 1));
    if (feed == nullptr) return false;
    const std::size_t at = pos_ + static_cast<std::size_t>(feed - from);  // where the line feed stands
    look_for_specials();
    if (next_end_ < at) return false;
    std::size_t characters = at - pos_;
    if (next_cr_ < at) {
        if (next_cr_ + 1 != at) return false;
        --characters;  // the carriage return belongs to the line end
    }
    *text = reinterpret_cast<const char*>(from);
    *length = characters;
    pos_ = at + 1;
    return true;
}
