// run_usage: runs a command and writes what it used to a file: its peak resident memory in
// kilobytes, its processor time (user and system) and its wall time in seconds, as getrusage
// and a monotonic clock report them. The benchmark reads these where "/usr/bin/time" is
// missing and for processor times, which a busy machine distorts less than wall times.
//
//   run_usage OUTPUT_FILE COMMAND [ARGUMENTS...]
//
// Exits with the command's own status.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("Usage: run_usage OUTPUT_FILE COMMAND [ARGUMENTS...]\n", stderr);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("run_usage: fork");
        return 2;
    }
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::perror("run_usage: exec");
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) < 0) {
        std::perror("run_usage: wait");
        return 2;
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr || std::fprintf(out, "%ld %.6f %.6f\n", usage.ru_maxrss, cpu, wall.count()) < 0 ||
        std::fclose(out) != 0) {
        std::perror("run_usage: output");
        return 2;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
