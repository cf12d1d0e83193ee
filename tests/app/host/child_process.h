#pragma once
// Runs the pelmora binary as a child with a given standard input, collecting its output.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace host_test {

// The lines of a program's output; a last line without its newline counts too.
inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

struct ChildResult {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out, err;
    std::vector<std::string> outLines() const { return SplitLines(out); }
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A scratch folder per test process.
inline std::filesystem::path scratchDir() {
    static std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("pelmora-host-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// The host's command line: the binary, then args.
inline std::vector<std::string> hostCommandLine(const std::vector<std::string>& args) {
    std::vector<std::string> all{PELMORA_HOST_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

inline pid_t spawnHost(std::vector<std::string> all, posix_spawn_file_actions_t& actions) {
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, PELMORA_HOST_BINARY, &actions, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

inline ChildResult runHostBinary(const std::vector<std::string>& args, const std::string& input) {
    static int serial = 0;
    std::string base = (scratchDir() / ("run" + std::to_string(++serial))).string();
    std::string inPath = base + ".in", outPath = base + ".out", errPath = base + ".err";
    std::ofstream(inPath, std::ios::binary) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ChildResult result;
    pid_t pid = spawnHost(hostCommandLine(args), actions);
    if (pid > 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

// A host driven while it runs: commands go down a pipe, its output lines are read as they come,
// and it can be killed at any moment. Standard error goes to a file.
class RunningHost {
public:
    explicit RunningHost(const std::vector<std::string>& args) {
        // A host that died must fail the test, not kill it when a command is sent.
        signal(SIGPIPE, SIG_IGN);
        static int serial = 0;
        errPath_ = (scratchDir() / ("live" + std::to_string(++serial) + ".err")).string();
        int in[2], out[2];
        if (pipe(in) != 0) return;
        if (pipe(out) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        pid_ = spawnHost(hostCommandLine(args), actions);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        toHost_ = in[1];
        fromHost_ = out[0];
    }
    ~RunningHost() {
        if (pid_ > 0) kill();
        closeInput();
        if (fromHost_ >= 0) ::close(fromHost_);
    }
    RunningHost(const RunningHost&) = delete;
    RunningHost& operator=(const RunningHost&) = delete;

    bool started() const { return pid_ > 0; }
    bool send(const std::string& text) {
        return toHost_ >= 0 &&
               ::write(toHost_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    void closeInput() {
        if (toHost_ >= 0) ::close(toHost_);
        toHost_ = -1;
    }
    // The next line of standard output; false at its end or when none came within timeoutMs.
    bool readLine(std::string& line, int timeoutMs) {
        for (;;) {
            std::size_t end = buffered_.find('\n');
            if (end != std::string::npos) {
                line = buffered_.substr(0, end);
                buffered_.erase(0, end + 1);
                return true;
            }
            pollfd p{fromHost_, POLLIN, 0};
            if (fromHost_ < 0 || ::poll(&p, 1, timeoutMs) <= 0) return false;
            char chunk[4096];
            ssize_t n = ::read(fromHost_, chunk, sizeof chunk);
            if (n <= 0) return false;
            buffered_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // Lets the host run on for a while (another process: there is no clock to step).
    static void pause(int milliseconds) { ::poll(nullptr, 0, milliseconds); }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    // Closes the input and waits for the host to end: its exit status (-1 when it did not exit).
    int wait() {
        closeInput();
        std::string ignored;
        while (readLine(ignored, 60000)) {
        }
        int status = 0, result = -1;
        if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) result = WEXITSTATUS(status);
        pid_ = -1;
        return result;
    }
    std::string err() const { return readFile(errPath_); }

private:
    pid_t pid_ = -1;
    int toHost_ = -1, fromHost_ = -1;
    std::string buffered_, errPath_;
};

}  // namespace host_test
