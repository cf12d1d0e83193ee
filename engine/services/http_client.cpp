/*
 * Sends POST requests through libcurl's multi interface, which lets several transfers progress on
 * the calling thread. A request moves from queued_ to running_ to finished_, or straight from
 * queued_ to finished_ when it cannot start. advance() makes the first two moves and deliver()
 * empties the last queue by running call-backs, so collecting an answer and handing it out are
 * separate steps. poll() does both, waitForTransfers() only the first, and cancelAll() pushes
 * whatever is left through the same finish() and deliver() path.
 */
#include "engine/services/http_client.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/base/frame_services.h"
#include "engine/base/log.h"

namespace engine {

namespace {

// Far above any answer of the game's servers; a larger one is refused rather than held.
constexpr std::size_t kMaxBody = 16u << 20;

CURLM* multiOf(void* p) {
    return static_cast<CURLM*>(p);
}

}  // namespace

// Holds one POST from post() until its call-back has run. libcurl is given pointers to this
// object, its body and its error buffer, so a Request must stay at one address while its transfer
// runs; the queues therefore move unique_ptrs and not the object itself.
struct HttpClient::Request {
    std::uint64_t id = 0;
    std::string url;
    std::vector<std::string> headers;
    std::string body;
    RefPtr<Ref> target;
    HttpCallback callback;

    CURL* easy = nullptr;
    CURLM* multi = nullptr;  // set while the handle is in the multi stack
    curl_slist* headerList = nullptr;
    std::string received;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
    HttpResponse response;

    ~Request() { releaseTransfer(); }

    void releaseTransfer() {
        // The order matters: the handle leaves the multi stack before it is destroyed, and the
        // header list is freed only once no handle uses it. Clearing the pointers makes a second
        // call harmless, which is needed because finish() calls this and the destructor does so
        // again.
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        multi = nullptr;
        if (easy) curl_easy_cleanup(easy);
        easy = nullptr;
        curl_slist_free_all(headerList);
        headerList = nullptr;
    }

    // libcurl calls this once for each piece of the body. Returning a count other than the one
    // offered makes it end the transfer with a write error, and tooLarge lets advance() report the
    // real reason.
    static size_t onData(char* data, size_t size, size_t count, void* user) {
        auto* r = static_cast<Request*>(user);
        size_t n = size * count;
        // Tested before appending, so received never grows past the limit; a body of exactly
        // 16777216 bytes still passes.
        if (r->received.size() + n > kMaxBody) {
            r->tooLarge = true;
            return 0;  // aborts the transfer
        }
        r->received.append(data, n);
        return n;
    }
};

bool HttpClient::isPermittedAddress(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return false;
    bool permitted = false;
    char* scheme = nullptr;
    char* host = nullptr;
    // The host as libcurl will connect to it, so that tricks such as user names before an '@'
    // are judged as the transfer would resolve them.
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        if (strcasecmp(scheme, "https") == 0) {
            permitted = host[0] != '\0';
        } else if (strcasecmp(scheme, "http") == 0) {
            // libcurl hands back an IPv6 host with its brackets, so the loopback address is
            // compared in that form. Comparing the whole host means a longer name that merely
            // starts with localhost is refused.
            permitted = strcmp(host, "127.0.0.1") == 0 || strcmp(host, "[::1]") == 0 ||
                        strcasecmp(host, "localhost") == 0;
        }
    }
    // The chain above may stop early and leave either pointer null, which curl_free accepts.
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(u);
    return permitted;
}

HttpClient& HttpClient::instance() {
    // The client is built before the frame service is registered, and both statics are initialised
    // once, so repeated calls do not register it again.
    static HttpClient client;
    // The shared client is driven by the director's frames from its first use on.
    static const bool driven = (registerFrameService([] { instance().poll(); }), true);
    (void)driven;
    return client;
}

HttpClient::HttpClient() {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) log("http: libcurl failed to initialise");
    multi_ = curl_multi_init();
    if (!multi_) log("http: no transfer stack; every request will fail");
}

HttpClient::~HttpClient() {
    // The requests must go before the multi stack, because their destructors take their handles
    // out of it.
    queued_.clear();
    running_.clear();
    finished_.clear();
    if (multi_) curl_multi_cleanup(multiOf(multi_));
    curl_global_cleanup();
}

std::uint64_t HttpClient::post(const std::string& url, const std::vector<std::string>& headers,
                               const std::string& body, Ref* target, HttpCallback callback) {
    // Nothing is checked here. A bad address or a missing transfer stack shows up in start() and
    // reaches the caller through the call-back, like a network failure.
    auto r = std::make_unique<Request>();
    r->id = nextId_++;
    r->url = url;
    r->headers = headers;
    r->body = body;
    r->target = RefPtr<Ref>(target);
    r->callback = std::move(callback);
    std::uint64_t id = r->id;
    queued_.push_back(std::move(r));
    return id;
}

void HttpClient::setTimeoutForConnect(int seconds) {
    if (seconds < 1) {
        log("http: connect time-out of %d s refused", seconds);
        return;
    }
    connectTimeout_ = seconds;
}

void HttpClient::setTimeoutForRead(int seconds) {
    if (seconds < 1) {
        log("http: read time-out of %d s refused", seconds);
        return;
    }
    readTimeout_ = seconds;
}

std::size_t HttpClient::pendingCount() const {
    // Finished requests count until deliver() takes them out, so a request whose call-back is
    // running is no longer included.
    return queued_.size() + running_.size() + finished_.size();
}

// Reports its outcome through the request: on success r.multi is set, on failure it stays null and
// r.response.error says why. advance() relies on this to choose the next queue.
void HttpClient::start(Request& r) {
    auto fail = [&](const char* why) {
        r.releaseTransfer();
        r.response.error = why;
    };
    if (!multi_) return fail("no transfer stack");
    if (r.url.empty()) return fail("no address");
    if (!isPermittedAddress(r.url)) return fail("refused: only https, or http to this machine");
    r.easy = curl_easy_init();
    if (!r.easy) return fail("out of memory");
    CURL* e = r.easy;
    for (const std::string& h : r.headers) r.headerList = curl_slist_append(r.headerList, h.c_str());
    // Without this libcurl waits for a "100 Continue" before sending a larger body.
    r.headerList = curl_slist_append(r.headerList, "Expect:");
    // These two options decide where the request may go, so a failure to set either one stops it
    // before anything is sent.
    bool ok = curl_easy_setopt(e, CURLOPT_URL, r.url.c_str()) == CURLE_OK &&
              curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    if (!ok) return fail("unsupported address");
    curl_easy_setopt(e, CURLOPT_PRIVATE, &r);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r.errorText);
    // Keeps libcurl from using signals for its time-outs, which could disturb the rest of the
    // process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // A POST changes the server's state, so it must go out at most once. libcurl sends a request
    // again on a new connection when a reused one closes without a reply; a connection of its
    // own, closed after the reply, leaves nothing to retry, and a drop reaches the caller.
    curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    // The explicit size lets the body contain zero bytes. libcurl does not copy the data set on
    // the next line, so r.body must stay unchanged until the transfer is released.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, r.headerList);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Request::onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(connectTimeout_));
    // This caps the whole exchange, 10 s with the defaults, so even an answer that keeps arriving
    // steadily is cut off there.
    curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(connectTimeout_ + readTimeout_));
    // A server that stays silent for the read time-out ends the transfer.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(readTimeout_));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, caFile_.c_str());
    if (curl_multi_add_handle(multiOf(multi_), e) != CURLM_OK) return fail("transfer could not start");
    r.multi = multiOf(multi_);
}

void HttpClient::finish(std::unique_ptr<Request> r, HttpResponse response) {
    // The handle is released at once and not at delivery, so anything needed from it must be read
    // before this call.
    r->releaseTransfer();
    if (response.succeeded) {
        log("http: POST %s: %ld", r->url.c_str(), response.status);
    } else {
        log("http: POST %s failed: %s", r->url.c_str(), response.error.c_str());
    }
    r->response = std::move(response);
    finished_.push_back(std::move(r));
}

void HttpClient::poll() {
    // A call-back that polls would otherwise start another round of transfers and deliveries
    // inside the running one.
    if (polling_) return;
    polling_ = true;
    advance();
    deliver();
    polling_ = false;
}

bool HttpClient::waitForTransfers(double maxSeconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(maxSeconds));
    for (;;) {
        // One step is made before the time is checked, so even a limit of 0 starts queued
        // requests. Without a transfer stack this step fails them all, and the wait ends with
        // true.
        advance();
        if (queued_.empty() && running_.empty()) return true;
        if (Clock::now() >= until || !multi_) return false;
        // Sleeps until a transfer has something to do or 20 ms have passed, so the wait can
        // overrun its limit by about that much.
        curl_multi_poll(multiOf(multi_), nullptr, 0, 20, nullptr);
    }
}

void HttpClient::advance() {
    // Requests posted by the call-backs below wait for the next poll.
    std::deque<std::unique_ptr<Request>> starting;
    starting.swap(queued_);
    for (std::unique_ptr<Request>& r : starting) {
        start(*r);
        if (r->multi) {
            running_.push_back(std::move(r));
        } else {
            HttpResponse failed;
            failed.error = r->response.error;
            finish(std::move(r), std::move(failed));
        }
    }
    if (multi_ && !running_.empty()) {
        int stillRunning = 0;
        curl_multi_perform(multiOf(multi_), &stillRunning);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multiOf(multi_), &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(running_.begin(), running_.end(), [&](const std::unique_ptr<Request>& r) {
                return r->easy == m->easy_handle;
            });
            if (it == running_.end()) continue;
            std::unique_ptr<Request> r = std::move(*it);
            running_.erase(it);
            // The result is copied out first because the message becomes invalid once finish()
            // removes the handle.
            CURLcode result = m->data.result;
            HttpResponse response;
            curl_easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &response.status);
            response.body = std::move(r->received);
            // Tested first because an oversized body also arrives here as a libcurl error, whose
            // text would hide the cause. The transfer result comes before the status, so an answer
            // cut off after a 200 still fails, while a complete 404 gives "HTTP status 404" and
            // keeps its body.
            if (r->tooLarge) {
                response.error = "response too large";
            } else if (result != CURLE_OK) {
                response.error = r->errorText[0] ? r->errorText : curl_easy_strerror(result);
            } else if (response.status < 200 || response.status > 299) {
                response.error = "HTTP status " + std::to_string(response.status);
            } else {
                response.succeeded = true;
            }
            finish(std::move(r), std::move(response));
        }
    }
}

void HttpClient::deliver() {
    // When a call-back leads back here, through cancelAll() for instance, the outer loop is still
    // running and will deliver what was added.
    if (delivering_) return;
    delivering_ = true;
    while (!finished_.empty()) {
        // Taken out of the queue before the call-back runs, since the call-back may add to
        // finished_.
        std::unique_ptr<Request> r = std::move(finished_.front());
        finished_.pop_front();
        if (r->callback) r->callback(r->response);
        // Dropping the request releases its target, after the call-back.
        r.reset();
    }
    delivering_ = false;
}

void HttpClient::cancelAll() {
    // Both lists are emptied before any call-back can run. Requests already in finished_ keep
    // their real outcome and are answered first; ones posted by the call-backs stay queued and are
    // not cancelled.
    std::vector<std::unique_ptr<Request>> cancelled;
    for (std::unique_ptr<Request>& r : running_) cancelled.push_back(std::move(r));
    for (std::unique_ptr<Request>& r : queued_) cancelled.push_back(std::move(r));
    running_.clear();
    queued_.clear();
    for (std::unique_ptr<Request>& r : cancelled) {
        HttpResponse response;
        response.error = "cancelled";
        finish(std::move(r), std::move(response));
    }
    // Outside a call-back this runs the pending call-backs before cancelAll() returns.
    deliver();
}

}  // namespace engine
