// Text-mode line reading over a raw byte stream, with a buffer of its own.
#include "engine/run/line_reader.h"

#include <cstring>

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

// Copies whole runs of plain characters at a time: a run ends at the line feed, at a carriage
// return or 0x1A (which take the character-wise path above) or at the size limit. Where the
// next carriage return and 0x1A stand is kept from one line to the next, so a line costs one
// search for its line feed.
std::size_t LineReader::read_line(char* out, std::size_t size) {
    std::size_t n = 0;
    if (size == 0) return 0;
    while (n + 1 < size) {
        if (pos_ == len_ && !fill()) break;
        const unsigned char* from = buffer_ + pos_;
        std::size_t run = len_ - pos_;
        if (run > size - 1 - n) run = size - 1 - n;
        const auto* feed = static_cast<const unsigned char*>(std::memchr(from, '\n', run));
        if (feed != nullptr) run = static_cast<std::size_t>(feed - from) + 1;
        if (next_cr_ < pos_) next_cr_ = find('\r');
        if (next_end_ < pos_) next_end_ = find(0x1A);
        const std::size_t special = next_cr_ < next_end_ ? next_cr_ : next_end_;
        const std::size_t plain = special - pos_ < run ? special - pos_ : run;
        std::memcpy(out + n, from, plain);
        n += plain;
        pos_ += plain;
        if (plain == run) {
            if (feed != nullptr) break;  // the line feed is stored
            continue;
        }
        const int c = get();  // a carriage return or 0x1A, with its text-mode meaning
        if (c == EOF) break;
        out[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    out[n] = '\0';
    return n;
}
