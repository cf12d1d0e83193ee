#pragma once
// The account server's exchange: one JSON document posted, one JSON document back.
//
// AccountRequest builds the document every request shares ("action" first, the request's own
// members in order, "time" last, compact); HttpHelper posts it to the account server's address;
// ReadAccountReply reads a reply the one way every handler reads it. A reply that is not a JSON
// object, or whose "ec" is absent or not an integer, is never taken for a success.
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/ref.h"
#include "engine/services/http_client.h"

// The account server of the released game. Plain http is allowed only to this machine (a local
// test server); any other address must be https, always verified.
constexpr const char* kAccountServerHost = "account.pelmora.invalid";
constexpr int kAccountServerPort = 10591;
constexpr const char* kAccountServerPath = "/api/v1";

// The one setting that names where account requests go: https://<host>:10591/api/v1 unless the
// host's --account-server option changed it.
const std::string& AccountServerAddress();
void SetAccountServerAddress(const std::string& url);
std::string DefaultAccountServerAddress();

// The engine's request kinds; the account server takes POST only.
enum class HttpRequestType { POST };

// One request document. A string member that is not valid UTF-8 spoils the document: IsValid()
// then answers false and the request must not be sent.
class AccountRequest {
public:
    explicit AccountRequest(const char* action);
    AccountRequest(const AccountRequest&) = delete;
    AccountRequest& operator=(const AccountRequest&) = delete;
    AccountRequest& Add(const char* name, const std::string& value);
    AccountRequest& Add(const char* name, int value);
    // Writes "time" (the clock's seconds as a signed 32-bit integer) and closes the object.
    // Further calls answer the same text.
    std::string Finish();
    bool IsValid() const { return m_bValid; }

private:
    // Validates the UTF-8 of every string written, so that a typed text that is not UTF-8 is
    // refused rather than sent in a document the server cannot read.
    using Writer = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                                     rapidjson::CrtAllocator, rapidjson::kWriteValidateEncodingFlag>;
    rapidjson::StringBuffer m_Buffer;
    Writer m_Writer{m_Buffer};
    bool m_bValid = true;
    bool m_bFinished = false;
};

// A JSON text of its own, carried as a string member (the cloud save's "types" and "values").
std::string CompactJsonText(const rapidjson::Value& value);

class HttpHelper {
public:
    HttpHelper() = delete;
    // Posts `document` (sent exactly as built) to `address`. `target` (may be null) stays alive
    // until `callback` (may be null) has run with the answer, on the main thread.
    template <class T>
    static void RegisterHttpMsgEncryped(T* target,
                                        void (T::*callback)(engine::HttpClient*, const engine::HttpResponse*),
                                        const std::string& address, const std::string& document,
                                        HttpRequestType type) {
        engine::HttpCallback call;
        if (target && callback) {
            call = [target, callback](const engine::HttpResponse& response) {
                (target->*callback)(&engine::HttpClient::instance(), &response);
            };
        }
        Post(target, std::move(call), address, document, type);
    }
    // The body of a response the client marked as succeeded; empty otherwise (also when null).
    static std::string translateDataToSrting(const engine::HttpResponse* response);

private:
    static void Post(engine::Ref* target, engine::HttpCallback call, const std::string& address,
                     const std::string& document, HttpRequestType type);
};

// What a reply says, read the same way by every handler.
struct AccountReply {
    enum class Kind {
        NoAnswer,   // no reply text: no connection, a time-out, an error status, an empty body
        Malformed,  // not a JSON object, or "ec" absent or not a 32-bit integer
        Answered,   // "ec" holds the server's code
    };
    Kind kind = Kind::NoAnswer;
    int ec = 0;
    rapidjson::Document document;  // the parsed root object when Answered
};
AccountReply ReadAccountReply(const std::string& text);
// The member `name` of an object when it is an integer that fits 32 bits (no fraction, no
// exponent); nothing otherwise, also when `object` is not an object.
std::optional<int> IntMember(const rapidjson::Value& object, const char* name);
