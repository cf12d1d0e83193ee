// Which addresses the HTTP client sends to: https anywhere, plain http only to this machine.
#include <gtest/gtest.h>

#include <string>

#include "engine/services/http_client.h"

using namespace engine;

namespace {

TEST(HttpAddress, HttpsAnywhereAndPlainHttpOnlyToLoopback) {
    struct Case {
        const char* url;
        bool permitted;
    };
    // The scheme and the host are compared without regard to case, and the host has to match as a
    // whole. A loopback name that merely begins a longer host name, or stands before an @ as the
    // user part, does not count, and neither does another address from the loopback range. Text
    // without a scheme is refused even when it names this machine.
    const Case cases[] = {
        {"https://account.example.org:10591/api/v1", true},
        {"HTTPS://account.example.org/api/v1", true},
        {"https://127.0.0.1:8443/api/v1", true},
        {"http://127.0.0.1:10591/api/v1", true},
        {"http://localhost:10591/api/v1", true},
        {"http://LOCALHOST/api/v1", true},
        {"http://[::1]:10591/api/v1", true},
        {"http://account.example.org:10591/api/v1", false},
        {"http://10.0.0.1/api/v1", false},
        {"http://127.0.0.2/api/v1", false},
        {"http://localhost.example.org/api/v1", false},
        {"http://127.0.0.1@account.example.org/api/v1", false},
        {"http://127.0.0.1.example.org/", false},
        {"ftp://127.0.0.1/api/v1", false},
        {"file:///etc/passwd", false},
        {"gopher://localhost/", false},
        {"127.0.0.1:10591/api/v1", false},
        {"", false},
        {"not an address", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpClient::isPermittedAddress(c.url), c.permitted) << c.url;
}

TEST(HttpAddress, ARefusedAddressSendsNothingAndIsAnsweredAsAFailure) {
    HttpClient client;
    HttpResponse got;
    int answers = 0;
    client.post("http://192.0.2.1:10591/api/v1", {}, "{\"password\":\"secret\"}", nullptr,
                [&](const HttpResponse& r) {
                    got = r;
                    ++answers;
                });
    EXPECT_EQ(answers, 0) << "never answered from inside post()";
    // One poll is enough, as the refusal needs no network traffic: it is already waiting to be
    // delivered.
    client.poll();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(got.succeeded);
    // Status 0 stands for no HTTP status received; the reason is in the error text.
    EXPECT_EQ(got.status, 0);
    EXPECT_NE(got.error.find("refused"), std::string::npos);
}

}  // namespace
