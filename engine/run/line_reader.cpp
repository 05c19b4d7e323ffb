// Text-mode line reading over a raw byte stream, with a buffer of its own.
#include "engine/run/line_reader.h"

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
    return true;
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

std::size_t LineReader::read_line(char* out, std::size_t size) {
    std::size_t n = 0;
    if (size == 0) return 0;
    while (n + 1 < size) {
        const int c = get();
        if (c == EOF) break;
        out[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    out[n] = '\0';
    return n;
}
