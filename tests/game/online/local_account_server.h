#pragma once
// The local account server (tools/account_server.py) run by a test on a port the system
// chooses, and requests to it from outside the game (its control and its record).
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/http_client.h"

// One server process for a test suite; tests use account names of their own.
class LocalAccountServer {
public:
    // Extra arguments go to the server (--cert FILE --key FILE for https).
    bool Start(const std::vector<std::string>& extra = {}) {
        namespace fs = std::filesystem;
        static int serial = 0;
        dir_ = fs::temp_directory_path() /
               ("pelmora-account-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
        fs::create_directories(dir_);
        const std::string portFile = (dir_ / "port").string();
        fs::remove(portFile);
        const std::string script = std::string(PELMORA_SOURCE_DIR) + "/tools/account_server.py";
        pid_ = fork();
        if (pid_ == 0) {
            // The server goes with the test process, also when a test crashes, and keeps its
            // output off the test's.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            std::vector<std::string> args = {"python3",     script,   "--port", "0",
                                             "--port-file", portFile, "--quiet"};
            args.insert(args.end(), extra.begin(), extra.end());
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp("python3", argv.data());
            _exit(127);
        }
        if (pid_ < 0) return false;
        // The server writes the port file once it listens; a bounded wait for another process.
        for (int i = 0; i < 1000; ++i) {
            std::ifstream in(portFile);
            int port = 0;
            if (in >> port && port > 0) {
                url_ = std::string(extra.empty() ? "http" : "https") + "://127.0.0.1:" + std::to_string(port);
                return true;
            }
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string ApiUrl() const { return url_ + "/api/v1"; }
    const std::string& BaseUrl() const { return url_; }

private:
    pid_t pid_ = -1;
    std::string url_;
    std::filesystem::path dir_;
};

// A request to the server outside the game (its control and record), answered at once.
inline std::string ServerExchange(const std::string& url, const std::string& body) {
    engine::HttpClient& client = engine::HttpClient::instance();
    std::string reply;
    client.post(url, {"Content-Type:application/json"}, body, nullptr,
                [&reply](const engine::HttpResponse& r) { reply = r.succeeded ? r.body : std::string(); });
    client.waitForTransfers(10);
    client.poll();
    return reply;
}
