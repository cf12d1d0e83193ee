#pragma once
// The asynchronous HTTP client: POST requests driven by poll() from the main loop, without a
// thread of its own.
//
// A request starts at the first poll() after post(), with the time-outs set at that moment, so
// time-outs set right after a send govern it. Every request is answered exactly once, by a
// call-back on the thread that calls poll(), in completion order; post() never answers at once,
// even for a request that cannot start. The request retains its target until the call-back has
// run, so an object closed meanwhile is still alive when its answer arrives. TLS peer and host
// verification are on and cannot be switched off; plain http goes only to this machine (a local
// test server), any other address is refused without sending anything. One log line per request
// names the address and the outcome, never the body.
// A POST goes out at most once, each on a connection of its own: a connection that drops before
// the reply is a failure the caller sees, never a silent second send.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref.h"

namespace engine {

struct HttpResponse {
    // The transfer completed and the status is 2xx.
    bool succeeded = false;
    // The HTTP status, 0 when no response arrived.
    long status = 0;
    // The body as received (also for error statuses and cut-off transfers).
    std::string body;
    // Why it failed; empty on success.
    std::string error;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient {
public:
    // The process-wide client; from its first use on, the director polls it every frame.
    static HttpClient& instance();

    HttpClient();
    // Frees the transfers still running without calling their call-backs (the process is ending);
    // call cancelAll() first to answer them.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues a POST with header lines ("Name: value") and a body. `target` (may be null) is
    // retained until the call-back (may be empty) has run. Answers the request's id (never 0).
    std::uint64_t post(const std::string& url, const std::vector<std::string>& headers,
                       const std::string& body, Ref* target, HttpCallback callback);

    // Seconds allowed to connect, and to wait for the server while it is silent; the whole
    // exchange is bounded by their sum. Both 5 by default; values below 1 are refused.
    void setTimeoutForConnect(int seconds);
    void setTimeoutForRead(int seconds);
    int getTimeoutForConnect() const { return connectTimeout_; }
    int getTimeoutForRead() const { return readTimeout_; }
    // A PEM file of certificates to trust instead of the system's (a local test server); empty
    // for the system's. Read when a transfer starts, like the time-outs.
    void setCaFile(const std::string& path) { caFile_ = path; }

    // Whether a request to `url` may go out: https to any host, http only to a loopback host
    // (127.0.0.1, ::1, localhost); nothing else.
    static bool isPermittedAddress(const std::string& url);

    // Starts queued requests, advances the transfers without blocking and delivers the finished
    // ones. Calls from inside a call-back return at once.
    void poll();
    // Blocks, for at most `maxSeconds` of real time, until every request has its answer (or a
    // failure), without delivering any: the next poll() does. Scripts and tests wait for a local
    // server this way without running frames. False when requests were still unanswered.
    bool waitForTransfers(double maxSeconds);
    // Requests not yet answered.
    std::size_t pendingCount() const;
    // Answers every request not yet answered with a failure whose error is "cancelled"
    // (shutdown, tests). Safe from inside a call-back.
    void cancelAll();

    struct Request;

private:
    void start(Request& r);
    // Starts queued requests and collects finished transfers, without delivering.
    void advance();
    void finish(std::unique_ptr<Request> r, HttpResponse response);
    void deliver();

    void* multi_ = nullptr;  // CURLM*
    std::uint64_t nextId_ = 1;
    int connectTimeout_ = 5;
    int readTimeout_ = 5;
    std::string caFile_;
    bool delivering_ = false;
    bool polling_ = false;
    std::deque<std::unique_ptr<Request>> queued_;
    std::vector<std::unique_ptr<Request>> running_;
    std::deque<std::unique_ptr<Request>> finished_;
};

}  // namespace engine
