// The one reader of text files: lines as a text-mode stream gives them on every platform.
// A carriage return directly before a line feed belongs to the line end, and a byte 0x1A
// ends the input.
#pragma once

#include <cstddef>
#include <cstdio>

class LineReader {
public:
    LineReader() = default;
    explicit LineReader(std::FILE* file) : file_(file) {}
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    void attach(std::FILE* file);
    // Reads at most size - 1 characters, up to and including the next line feed, and ends
    // them with a NUL. Returns the number of bytes stored (NUL bytes of the input included);
    // 0 at the end of the input. Up to 31 bytes after the NUL (never past size) may be set to
    // NUL as well.
    std::size_t read_line(char* out, std::size_t size);
    // Takes the next line when read_line(out, size) would give it whole and ending in its line
    // feed while it lies in the buffer as it stands: no carriage return or 0x1A among its
    // bytes but a carriage return directly before the line feed. Sets text to its characters
    // where they stand (without the line end) and length to their number: the PAD bytes after
    // them, up to 63 past the line feed, may be read. False, with nothing taken, for every other
    // line: read_line gives that one.
    bool take_plain_line(std::size_t size, const char** text, std::size_t* length);
    // Starts reading again from the beginning of the file.
    void rewind();
    // 1 once a read of the file failed (as opposed to reaching its end).
    bool failed() const { return failed_; }

private:
    int get();
    bool fill();
    std::size_t find(unsigned char c) const;
    void look_for_specials();

    static constexpr std::size_t BUFFER_SIZE = 1 << 18;
    static constexpr std::size_t PAD = 64;  // NUL bytes after the data read, for reads of whole blocks of 64
    std::FILE* file_ = nullptr;
    unsigned char buffer_[BUFFER_SIZE + PAD];
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    // The next carriage return and the next 0x1A in the buffer, at or after the position where
    // they were last looked for (len_ when there is none); looked for again once passed.
    std::size_t next_cr_ = 0;
    std::size_t next_end_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};
