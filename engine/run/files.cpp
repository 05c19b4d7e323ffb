// Opening inputs and closing outputs.
#include "engine/run/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

void hold_standard_descriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        // open takes the lowest free descriptor, which is this one: those below it are open by now.
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) (void)open("/dev/null", O_RDONLY);
    }
}

std::FILE* open_input_file(const char* name) {
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) return nullptr;
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

bool output_written(std::FILE* file) { return std::fflush(file) == 0 && std::ferror(file) == 0; }

bool close_output_file(std::FILE*& file) {
    if (file == nullptr) return true;
    const bool written = output_written(file);
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    return written && closed;
}
