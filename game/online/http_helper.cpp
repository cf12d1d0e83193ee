#include "game/online/http_helper.h"

#include <utility>

#include "engine/services/clock.h"

using namespace engine;

namespace {

std::string& AddressSetting() {
    static std::string address = DefaultAccountServerAddress();
    return address;
}

}  // namespace

std::string DefaultAccountServerAddress() {
    return std::string("https://") + kAccountServerHost + ":" + std::to_string(kAccountServerPort) +
           kAccountServerPath;
}

const std::string& AccountServerAddress() {
    return AddressSetting();
}

void SetAccountServerAddress(const std::string& url) {
    AddressSetting() = url;
}

AccountRequest::AccountRequest(const char* action) {
    m_Writer.StartObject();
    Add("action", std::string(action));
}

AccountRequest& AccountRequest::Add(const char* name, const std::string& value) {
    if (!m_bValid || m_bFinished) return *this;
    m_Writer.Key(name);
    // A refused string leaves the writer mid-member; the document is then never sent.
    if (!m_Writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()))) m_bValid = false;
    return *this;
}

AccountRequest& AccountRequest::Add(const char* name, int value) {
    if (!m_bValid || m_bFinished) return *this;
    m_Writer.Key(name);
    m_Writer.Int(value);
    return *this;
}

std::string AccountRequest::Finish() {
    if (!m_bFinished && m_bValid) {
        Add("time", static_cast<int>(static_cast<std::int32_t>(Clock::instance().now())));
        m_Writer.EndObject();
    }
    m_bFinished = true;
    return m_bValid ? std::string(m_Buffer.GetString(), m_Buffer.GetSize()) : std::string();
}

std::string CompactJsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

void HttpHelper::Post(Ref* target, HttpCallback call, const std::string& address, const std::string& document,
                      HttpRequestType /*type*/) {
    HttpClient& client = HttpClient::instance();
    // The client logs one line with the address and the outcome; the body may hold a password
    // and is never logged. A refused address (plain http to another machine, another scheme)
    // sends nothing and is answered as no answer.
    client.post(address, {"Content-Type:application/json"}, document, target, std::move(call));
    // The shared client's time-outs, read when this request starts.
    client.setTimeoutForRead(5);
    client.setTimeoutForConnect(5);
}

std::string HttpHelper::translateDataToSrting(const HttpResponse* response) {
    if (!response || !response->succeeded) return std::string();
    return response->body;
}

AccountReply ReadAccountReply(const std::string& text) {
    AccountReply reply;
    if (text.empty()) return reply;
    reply.kind = AccountReply::Kind::Malformed;
    // Iterative parsing: a deeply nested reply cannot exhaust the stack.
    reply.document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (reply.document.HasParseError() || !reply.document.IsObject()) return reply;
    const std::optional<int> ec = IntMember(reply.document, "ec");
    if (!ec) return reply;
    reply.kind = AccountReply::Kind::Answered;
    reply.ec = *ec;
    return reply;
}

std::optional<int> IntMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return std::nullopt;
    const auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsInt()) return std::nullopt;
    return it->value.GetInt();
}
