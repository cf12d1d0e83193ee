/*
 * Runs HttpClient against real servers on the loopback interface. TestServer answers from its own
 * thread with raw bytes chosen by a handler, and TlsServer starts the openssl tool as a child
 * process. A post() does not answer by itself: the tests drive client.poll(), mostly through
 * pollUntil, until the call-back has run, and Delivery keeps what it saw. Panel stands in as the
 * request's target and shows when the client releases it. Handlers run on the server's thread and
 * checks on the test's thread; the list of received requests is shared under a mutex.
 */
#include "engine/services/http_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/frame_services.h"
#include "engine/base/log.h"

using namespace engine;

namespace {

// A one-connection-at-a-time HTTP server on 127.0.0.1 with an ephemeral port. For each complete
// request the handler gives the raw bytes to send before closing, or nothing to keep the
// connection open and silent until the server stops. A keep-alive server reads the next request
// on the same connection after a reply, and closes it after an empty one.
class TestServer {
public:
    using Handler = std::function<std::optional<std::string>(const std::string& request)>;

    explicit TestServer(Handler handler, bool keepAlive = false)
        : handler_(std::move(handler)), keepAlive_(keepAlive) {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // The port in addr is still 0, so bind lets the system pick a free one, and getsockname
        // then reads it back into addr. The conditions run left to right, which gives the order
        // the calls need.
        if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            listen(listen_, 8) != 0 || getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            ADD_FAILURE() << "test server could not listen";
            return;
        }
        port_ = ntohs(addr.sin_port);
        // Started last: port_ is set and the socket already listens, so a client may connect as
        // soon as the constructor returns. The mutex and the request list are declared after the
        // thread member, but exist by the time the constructor body runs.
        thread_ = std::thread([this] { run(); });
    }
    ~TestServer() {
        // The thread looks at stop_ at least every 10 ms while it waits, so the join is short. The
        // listening socket is closed only after the join, as the thread uses it until then.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (listen_ >= 0) close(listen_);
    }

    std::string url(const std::string& path = "/api/v1") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<std::string> requests() const {
        // Hands out a copy made under the lock, since the server's thread may add a request at any
        // moment.
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

    static std::string reply(int status, const std::string& body) {
        // The length counts the body's bytes, so "fast" gives 4. The client is told that the
        // connection closes, which fits a server without keep-alive.
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    // Waits until fd is readable or the server stops.
    bool waitReadable(int fd) {
        // Waits in slices of 10 ms so that a stop is noticed even when nothing arrives. A closed
        // or broken connection also ends the wait; the read that follows then reports it.
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) return true;
        }
        return false;
    }

    static std::size_t contentLength(const std::string& head) {
        std::string lower = head;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::size_t at = lower.find("\r\ncontent-length:");
        // The searched text is 17 characters long with its line break and colon, so the number
        // starts there; stoul skips a space before it. A request without the header counts as
        // having no body.
        return at == std::string::npos ? 0 : std::stoul(lower.substr(at + 17));
    }

    void serve(int fd) {
        std::string data;
        char buf[4096];
        for (;;) {
            // A request may come in several pieces, or together with the start of the next one, so
            // bytes are collected until head and body are complete. With the blank line found at
            // 60 and a length of 2, the request ends at 60 + 4 + 2 = 66.
            std::size_t headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                const std::size_t end = headEnd + 4 + contentLength(data.substr(0, headEnd));
                if (data.size() >= end) {
                    const std::string request = data.substr(0, end);
                    // Removes just the request that was cut out; what follows it belongs to the
                    // next one on this connection.
                    data.erase(0, end);
                    if (!answer(fd, request) || !keepAlive_) return;
                    continue;
                }
            }
            if (!waitReadable(fd)) return;
            ssize_t n = read(fd, buf, sizeof buf);
            // Zero means the client closed the connection, a negative number an error; either way
            // there is nothing left to serve.
            if (n <= 0) return;
            data.append(buf, static_cast<std::size_t>(n));
        }
    }

    // Sends the handler's reply; false when the connection is to close.
    bool answer(int fd, const std::string& request) {
        {
            // Recorded before the handler runs, so a request that never gets a reply is listed
            // too. The lock ends with this block; held any longer, it would block requests() for
            // as long as a silent server keeps its connection open.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
        }
        std::optional<std::string> out = handler_(request);
        // No value means staying silent. This holds the server's only thread, so no other
        // connection is served until the server stops.
        if (!out) {
            while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return false;
        }
        std::size_t sent = 0;
        while (sent < out->size()) {
            // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns writing to
            // a connection the client has closed into an error; the signal sent otherwise would
            // end the whole test program.
            ssize_t n = send(fd, out->data() + sent, out->size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        // An empty reply sends nothing and closes the connection, even with keep-alive.
        return !out->empty();
    }

    void run() {
        while (waitReadable(listen_)) {
            int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            serve(fd);
            close(fd);
        }
    }

    Handler handler_;
    bool keepAlive_ = false;
    int listen_ = -1;
    int port_ = 0;
    // Written by the test's thread and read by the server's thread.
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

// Lets the system choose a port by binding to port 0, reads the number and closes the socket
// again, so that nothing listens there and a server can be started on it. Returns 0 when no port
// could be had.
int freePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    close(s);
    return port;
}

// True as soon as something accepts connections on this port of the loopback interface; used to
// find out when the TLS server is up.
bool canConnect(int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(s);
    return ok;
}

// A TLS server run by the openssl tool with a fresh self-signed certificate for "localhost".
// It completes handshakes and then never answers a POST, which is all the TLS checks need.
class TlsServer {
public:
    // Every early return leaves ready_ false, so a test must check ready() before it uses the
    // address or the certificate.
    TlsServer() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tls-XXXXXX").string();
        // mkdtemp writes the final name into the string itself. dir_ is set only after it
        // succeeds, so the destructor removes nothing but a directory made here.
        if (!mkdtemp(pattern.data())) return;
        dir_ = pattern;
        std::string make =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
            " -subj /CN=localhost -keyout '" +
            dir_ + "/key.pem' -out '" + dir_ + "/cert.pem' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        port_ = freePort();
        std::string accept = "127.0.0.1:" + std::to_string(port_);
        // Built before the fork, so the child has little to do but redirect its streams and start
        // the tool.
        std::string cert = dir_ + "/cert.pem", key = dir_ + "/key.pem";
        pid_ = fork();
        if (pid_ == 0) {
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(), "-cert",
                   cert.c_str(), "-key", key.c_str(), static_cast<char*>(nullptr));
            // Reached only when the tool could not be started. _exit skips the exit handlers and
            // output buffers the child inherited from the test program, which must not run or be
            // written twice.
            _exit(127);
        }
        // The child needs a moment before it listens: up to 500 tries with 10 ms between them,
        // about five seconds. If the fork failed, the loop is skipped.
        for (int i = 0; i < 500 && pid_ > 0 && !ready_; ++i) {
            ready_ = canConnect(port_);
            if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~TlsServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Collects the child, so that it has ended before its certificate files are removed
            // and does not linger as a zombie.
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        // The form with an error code doesn't throw when the directory can't be removed, which
        // matters in a destructor.
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    bool ready() const { return ready_; }
    std::string certificate() const { return dir_ + "/cert.pem"; }
    // The caller picks the host name, so the same server can be reached under the name in its
    // certificate or under another one.
    std::string url(const char* host) const {
        return "https://" + std::string(host) + ":" + std::to_string(port_) + "/api/v1";
    }

private:
    std::string dir_;
    int port_ = 0;
    pid_t pid_ = -1;
    bool ready_ = false;
};

bool haveOpenssl() {
    return std::system("command -v openssl >/dev/null 2>&1") == 0;
}

// Counts its own destruction, to show when the client lets go of it.
class Panel : public Ref {
public:
    // The counter is borrowed and must outlive the panel.
    explicit Panel(int* destroyed) : destroyed_(destroyed) {}
    ~Panel() override { ++*destroyed_; }

private:
    int* destroyed_;
};

// Real sleeps are fine here: this waits for network time, not game time. The limit only keeps a
// broken client from hanging the suite.
bool pollUntil(HttpClient& client, const std::function<bool()>& done) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The condition is looked at before the time limit and before polling, so nothing is polled
    // when it already holds. False means that the limit passed; callers assert on the result.
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// One request's delivery as the call-back saw it.
struct Delivery {
    int calls = 0;
    HttpResponse response;
    std::thread::id thread;
    // Stays -1 until the call-back runs. A 0 then shows that the target was still alive during the
    // call.
    int targetDestroyedAtCall = -1;
};

const std::vector<std::string> kJson = {"Content-Type:application/json"};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink writes into this fixture, so TearDown has to replace it before the fixture goes
        // away.
        oldSink_ = setLogSink([this](const std::string& l) { logs.push_back(l); });
    }
    void TearDown() override {
        client.cancelAll();
        setLogSink(std::move(oldSink_));
    }

    // Posts with a fresh target that only the client holds, and records the delivery.
    void post(const std::string& url, const std::string& body, Delivery* d) {
        auto* panel = new Panel(&destroyed);
        client.post(url, kJson, body, panel, [d, this](const HttpResponse& r) {
            ++d->calls;
            d->response = r;
            d->thread = std::this_thread::get_id();
            d->targetDestroyedAtCall = destroyed;
        });
        // Gives up the creator's reference. From here on the client's is the only one, so
        // destroyed rises at the moment the client lets go.
        panel->release();
    }

    HttpClient client;
    std::vector<std::string> logs;
    int destroyed = 0;

private:
    LogSink oldSink_;
};

}  // namespace

TEST_F(HttpClientTest, SuccessDeliversStatusAndBodyOnceOnTheMainThread) {
    TestServer server([](const std::string&) { return TestServer::reply(200, "{\"ok\":1}"); });
    Delivery d;
    post(server.url(), "{\"PlayerID\":\"abc\"}", &d);
    EXPECT_EQ(d.calls, 0);  // never answered from inside post()
    EXPECT_EQ(client.pendingCount(), 1u);
    EXPECT_EQ(destroyed, 0);
    ASSERT_TRUE(pollUntil(client, [&] { return d.calls > 0; }));

    EXPECT_TRUE(d.response.succeeded);
    EXPECT_EQ(d.response.status, 200);
    EXPECT_EQ(d.response.body, "{\"ok\":1}");
    EXPECT_EQ(d.response.error, "");
    EXPECT_EQ(d.thread, std::this_thread::get_id());
    EXPECT_EQ(d.targetDestroyedAtCall, 0);
    // The poll that delivered the response also released the target, after the call-back had
    // returned.
    EXPECT_EQ(destroyed, 1);
    // Further polls would show a second delivery of the same response.
    for (int i = 0; i < 20; ++i) client.poll();
    EXPECT_EQ(d.calls, 1);
    EXPECT_EQ(client.pendingCount(), 0u);

    ASSERT_EQ(server.requests().size(), 1u);
    const std::string request = server.requests()[0];
    // Searching backwards from position 0 can only match at the very start, so this tests what the
    // request begins with.
    EXPECT_EQ(request.rfind("POST /api/v1 HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("\r\nContent-Type:application/json\r\n"), std::string::npos) << request;
    // With this header a client may hold the body back and wait for an interim reply, which the
    // test server doesn't send.
    EXPECT_EQ(request.find("Expect:"), std::string::npos) << request;
    EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4), "{\"PlayerID\":\"abc\"}");

    // One line naming the address; the body stays out of the log.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find(server.url()), std::string::npos);
    EXPECT_EQ(logs[0].find("PlayerID"), std::string::npos);
}

TEST_F(HttpClientTest, TheSharedClientIsPolledByTheFrameServices) {
    // The director runs the frame services once a frame; nothing else polls the shared client.
    TestServer server([](const std::string&) { return TestServer::reply(200, "{}"); });
    HttpClient& shared = HttpClient::instance();
    int calls = 0;
    // A success adds 1 and a failure 100, so a final 1 means exactly one delivery, and a
    // successful one.
    shared.post(server.url(), kJson, "{}", nullptr,
                [&](const HttpResponse& r) { calls += r.succeeded ? 1 : 100; });
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Written out instead of using pollUntil, which would poll the client itself and so hide
    // whether the frame services do it.
    while (calls == 0 && std::chrono::steady_clock::now() < limit) {
        runFrameServices();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shared.pendingCount(), 0u);
}

TEST_F(HttpClientTest, FailuresAreDeliveredOnceWithWhatArrived) {
    // A port that was just free: nothing listens there.
    int closedPort = freePort();
    ASSERT_NE(closedPort, 0);
    // What arrived before the failure is kept: an error status comes with its body, and a reply
    // cut short keeps its 200 and the part of the body received, though it counts as failed. Where
    // no valid HTTP status arrived, the status is 0 and the body is empty.
    struct Case {
        const char* name;
        std::optional<std::string> reply;  // nothing: the server never answers
        bool useClosedPort;
        long status;
        const char* body;
    } cases[] = {
        {"error status keeps its body", TestServer::reply(500, "server error"), false, 500, "server error"},
        {"not found", TestServer::reply(404, ""), false, 404, ""},
        {"body shorter than announced",
         std::string("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n{\"ok\":"), false,
         200, "{\"ok\":"},
        {"not an HTTP answer", std::string("hello there\r\n\r\n"), false, 0, ""},
        {"server never answers", std::nullopt, false, 0, ""},
        {"connection refused", std::nullopt, true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestServer server([&](const std::string&) { return c.reply; });
        std::string url =
            c.useClosedPort ? "http://127.0.0.1:" + std::to_string(closedPort) + "/api/v1" : server.url();
        Delivery d;
        // All rows share one fixture, so the count from the row before has to be cleared.
        destroyed = 0;
        post(url, "{}", &d);
        // Set after the send, as the game does: they govern this request all the same.
        client.setTimeoutForConnect(1);
        client.setTimeoutForRead(1);
        ASSERT_TRUE(pollUntil(client, [&] { return d.calls > 0; }));
        for (int i = 0; i < 10; ++i) client.poll();
        EXPECT_EQ(d.calls, 1);
        EXPECT_FALSE(d.response.succeeded);
        EXPECT_EQ(d.response.status, c.status);
        EXPECT_EQ(d.response.body, c.body);
        EXPECT_FALSE(d.response.error.empty());
        EXPECT_EQ(d.thread, std::this_thread::get_id());
        EXPECT_EQ(d.targetDestroyedAtCall, 0);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(client.pendingCount(), 0u);
    }
}

TEST_F(HttpClientTest, AddressesThatCannotStartFailAtTheNextPoll) {
    const char* urls[] = {"", "ftp://127.0.0.1/file", "not a url at all"};
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        Delivery d;
        destroyed = 0;
        post(url, "{}", &d);
        // Even an address that can't be used is not answered inside post(), so the caller never
        // has to expect its call-back to run that early.
        EXPECT_EQ(d.calls, 0);
        ASSERT_TRUE(pollUntil(client, [&] { return d.calls > 0; }));
        EXPECT_FALSE(d.response.succeeded);
        EXPECT_FALSE(d.response.error.empty());
        EXPECT_EQ(destroyed, 1);
    }
}

TEST_F(HttpClientTest, ResponsesArriveInCompletionOrder) {
    TestServer silent([](const std::string&) { return std::nullopt; });
    TestServer fast([](const std::string&) { return TestServer::reply(200, "fast"); });
    std::vector<std::string> order;
    client.setTimeoutForConnect(1);
    client.setTimeoutForRead(1);
    // Posted first but finished last: this one ends only when its time-out of one second passes,
    // while the fast server replies at once. It also shows that a waiting request doesn't hold up
    // another one.
    client.post(silent.url(), kJson, "{}", nullptr, [&](const HttpResponse&) { order.push_back("silent"); });
    client.post(fast.url(), kJson, "{}", nullptr, [&](const HttpResponse&) { order.push_back("fast"); });
    ASSERT_TRUE(pollUntil(client, [&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "silent"}));
}

TEST_F(HttpClientTest, RequestPostedFromACallBackStartsAtALaterPoll) {
    TestServer server([](const std::string& request) {
        // The body decides the reply, so the order of the collected bodies tells which request was
        // answered when.
        return TestServer::reply(200, request.find("second") != std::string::npos ? "2" : "1");
    });
    std::vector<std::string> bodies;
    client.post(server.url(), kJson, "first", nullptr, [&](const HttpResponse& r) {
        bodies.push_back(r.body);
        client.post(server.url(), kJson, "second", nullptr,
                    [&](const HttpResponse& r2) { bodies.push_back(r2.body); });
        // The inner post has returned and only the outer response has been noted: a request made
        // while delivering is not answered on the spot.
        EXPECT_EQ(bodies.size(), 1u);
        client.poll();  // ignored while delivering
        EXPECT_EQ(bodies.size(), 1u);
    });
    ASSERT_TRUE(pollUntil(client, [&] { return bodies.size() == 2; }));
    EXPECT_EQ(bodies, (std::vector<std::string>{"1", "2"}));
}

TEST_F(HttpClientTest, CancelAllAnswersEveryPendingRequestOnce) {
    TestServer silent([](const std::string&) { return std::nullopt; });
    Delivery running, queued;
    post(silent.url(), "{}", &running);
    // Let the first one start and reach the server; the second stays queued.
    ASSERT_TRUE(pollUntil(client, [&] { return !silent.requests().empty(); }));
    post(silent.url(), "{}", &queued);
    EXPECT_EQ(client.pendingCount(), 2u);
    // Answers the requests before it returns, with no poll needed, both the one under way and the
    // one not yet started.
    client.cancelAll();
    for (const Delivery* d : {&running, &queued}) {
        EXPECT_EQ(d->calls, 1);
        EXPECT_FALSE(d->response.succeeded);
        EXPECT_EQ(d->response.error, "cancelled");
        // Both targets add to the same counter. The first call-back sees 0; its panel is released
        // before the second call-back runs, which therefore sees 1. So a target goes right after
        // its own call-back, not after all of them.
        EXPECT_EQ(d->targetDestroyedAtCall, d == &running ? 0 : 1);
    }
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(client.pendingCount(), 0u);
    for (int i = 0; i < 10; ++i) client.poll();
    EXPECT_EQ(running.calls + queued.calls, 2);
}

TEST_F(HttpClientTest, TargetWithoutCallBackIsReleasedAfterTheResponse) {
    TestServer server([](const std::string&) { return TestServer::reply(200, ""); });
    auto* panel = new Panel(&destroyed);
    client.post(server.url(), kJson, "{}", panel, nullptr);
    panel->release();
    EXPECT_EQ(destroyed, 0);
    // With no call-back there is nothing to count, so the end of the request is read from
    // pendingCount().
    ASSERT_TRUE(pollUntil(client, [&] { return client.pendingCount() == 0; }));
    EXPECT_EQ(destroyed, 1);
}

TEST_F(HttpClientTest, TimeOutsBelowOneSecondAreRefused) {
    client.setTimeoutForConnect(0);
    client.setTimeoutForRead(-3);
    // Both refused values leave the setting as it was, here the initial 5 seconds; 2 is accepted.
    EXPECT_EQ(client.getTimeoutForConnect(), 5);
    EXPECT_EQ(client.getTimeoutForRead(), 5);
    client.setTimeoutForRead(2);
    EXPECT_EQ(client.getTimeoutForRead(), 2);
}

TEST_F(HttpClientTest, TlsVerifiesThePeerAndTheHostName) {
    if (!haveOpenssl()) GTEST_SKIP() << "no openssl tool";
    TlsServer server;
    ASSERT_TRUE(server.ready());
    // A row that passes TLS can end only by time-out, since the server stays silent, so the limits
    // are kept short.
    client.setTimeoutForConnect(1);
    client.setTimeoutForRead(1);
    struct Case {
        const char* name;
        // Whether the client is given the server's own certificate as its CA file. That works
        // because the certificate is self-signed and so is its own issuer.
        bool trusted;
        // The certificate names localhost only. Reaching the same server by its numeric address
        // must fail, even when the certificate itself is accepted.
        const char* host;
        bool passesTls;
    } cases[] = {
        {"untrusted certificate", false, "localhost", false},
        {"trusted certificate for another name", true, "127.0.0.1", false},
        {"trusted certificate for this name", true, "localhost", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in every row, because the client is shared and would otherwise keep the file from
        // the row before.
        client.setCaFile(c.trusted ? server.certificate() : "");
        Delivery d;
        post(server.url(c.host), "{}", &d);
        ASSERT_TRUE(pollUntil(client, [&] { return d.calls > 0; }));
        EXPECT_FALSE(d.response.succeeded);
        // The server never answers a POST: getting as far as waiting for it means TLS passed.
        bool certificateRefused = d.response.error.find("SSL") != std::string::npos ||
                                  d.response.error.find("certificate") != std::string::npos;
        EXPECT_EQ(certificateRefused, !c.passesTls) << d.response.error;
    }
}

// A POST changes the server's state, so it is sent once: when the connection drops before the
// reply, the caller sees the failure and the server never sees the request a second time.
TEST_F(HttpClientTest, APostWhoseConnectionDropsIsSentOnceAndFails) {
    TestServer server(
        [](const std::string& request) -> std::optional<std::string> {
            // The first reply carries a length and no request to close, so the client can keep the
            // connection and use it again for the second POST. A reused connection that closes
            // without a reply is a case where HTTP libraries commonly send a request again.
            if (request.find("\"first\"") != std::string::npos)
                return "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";  // keeps the connection
            return std::string();  // the reply is lost: the connection closes without one
        },
        true);
    Delivery first, second;
    post(server.url(), "{\"first\":1}", &first);
    ASSERT_TRUE(pollUntil(client, [&] { return first.calls > 0; }));
    EXPECT_TRUE(first.response.succeeded);
    post(server.url(), "{\"second\":1}", &second);
    ASSERT_TRUE(pollUntil(client, [&] { return second.calls > 0; }));
    // Gives a repeated request or a second delivery the chance to show up before the counts are
    // checked.
    for (int i = 0; i < 20; ++i) client.poll();

    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(second.response.succeeded);
    EXPECT_NE(second.response.error, "");
    int seen = 0;
    // The server notes a request before its handler drops the connection, so the unanswered one is
    // counted, and a repeat would make it 2.
    for (const std::string& request : server.requests())
        seen += request.find("\"second\"") != std::string::npos;
    EXPECT_EQ(seen, 1);
}
