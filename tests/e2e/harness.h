// Runs a built kit in a fresh temporary folder and reads back what it left behind.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

struct Result {
    int status = -1;  // the exit status as the shell sees it (0 to 255)
    std::string out;  // standard output
    std::string err;  // standard error
};

// Names each case of a parameterised test by its `name` member, so that a test's name tells
// what the case is instead of the bytes of its parameter.
inline constexpr auto case_name = [](const auto& info) { return std::string(info.param.name); };

inline std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void write_file(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A fresh working folder, removed at the end of the test.
class Workdir {
public:
    Workdir() {
        std::string pattern = (fs::temp_directory_path() / "kit-e2e-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~Workdir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    Workdir(const Workdir&) = delete;
    Workdir& operator=(const Workdir&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    void write(const std::string& name, const std::string& text) const { write_file(path_ / name, text); }
    std::string read(const std::string& name) const { return read_file(path_ / name); }
    bool exists(const std::string& name) const { return fs::exists(path_ / name); }

    // Starts the program in this folder with `words` as its arguments (the first its name) and
    // the given file actions: its process, or -1 when it could not be started.
    pid_t start_in(const std::string& program, std::vector<std::string> words, posix_spawn_file_actions_t& actions) const {
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_addchdir_np(&actions, path_.c_str());
        pid_t pid = 0;
        return posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0 ? pid : -1;
    }

    // The exit status that waitpid gave, as the shell sees it (0 to 255).
    static int shell_status(int wait_status) {
        return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    }

    // start_in, then waits for the program: its exit status as the shell sees it, or -1 when
    // it could not be started.
    int spawn_in(const std::string& program, std::vector<std::string> words, posix_spawn_file_actions_t& actions) const {
        const pid_t pid = start_in(program, std::move(words), actions);
        if (pid == -1) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return shell_status(status);
    }

    // Runs the program in this folder with standard input a pipe that holds `keys` and stays
    // open, as a keyboard does, and its output discarded. True when the program ends within
    // `patience` without asking for more; false when it still waits for input then (the pipe
    // is closed, which ends the wait, and the program is awaited). `status` receives its exit
    // status as the shell sees it.
    bool ends_with_keys(const std::string& program, std::vector<std::string> words, const std::string& keys,
                        std::chrono::milliseconds patience, int* status) const {
        int pipe_ends[2];
        if (pipe2(pipe_ends, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_ends[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const pid_t pid = start_in(program, std::move(words), actions);
        posix_spawn_file_actions_destroy(&actions);
        close(pipe_ends[0]);
        if (pid == -1) {
            close(pipe_ends[1]);
            return false;
        }
        if (!keys.empty() && ::write(pipe_ends[1], keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
            close(pipe_ends[1]);
            waitpid(pid, nullptr, 0);
            return false;
        }
        int wait_status = 0;
        bool ended = false;
        const auto until = std::chrono::steady_clock::now() + patience;
        while (!(ended = waitpid(pid, &wait_status, WNOHANG) == pid) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        close(pipe_ends[1]);
        if (!ended) waitpid(pid, &wait_status, 0);
        *status = shell_status(wait_status);
        return ended;
    }

    // Copies every file of a folder into the working folder.
    void copy_from(const fs::path& folder) const {
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), path_ / entry.path().filename(), fs::copy_options::overwrite_existing);
    }

    // Runs the program with the given arguments in this folder; standard input holds `input`.
    // `tag` names the capture files, so that several runs can share the folder at once. The
    // descriptors in `closed` (of 0, 1 and 2) are closed when the program starts; their capture
    // then reads empty.
    Result run(const std::string& program, const std::vector<std::string>& args, const std::string& input = "",
               const std::string& argv0 = "", const std::string& tag = "",
               std::initializer_list<int> closed = {}) const {
        const fs::path out_path = path_ / (".stdout" + tag), err_path = path_ / (".stderr" + tag),
                       in_path = path_ / (".stdin" + tag);
        write_file(in_path, input);
        std::vector<std::string> words{argv0.empty() ? program : argv0};
        words.insert(words.end(), args.begin(), args.end());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (const int fd : closed) posix_spawn_file_actions_addclose(&actions, fd);
        Result result;
        result.status = spawn_in(program, words, actions);
        posix_spawn_file_actions_destroy(&actions);
        result.out = read_file(out_path);
        result.err = read_file(err_path);
        fs::remove(out_path);
        fs::remove(err_path);
        fs::remove(in_path);
        return result;
    }

private:
    fs::path path_;
};

}  // namespace e2e
