// The host against the local account server: its options, a script that registers through the
// panels and waits for the server, the autoplay's uploads after each end board, and https with
// a test certificate.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/host.h"
#include "app/options.h"
#include "engine/services/http_client.h"
#include "tests/game/online/local_account_server.h"

using namespace pelmora;

namespace {

// Runs the host inside the test process against a local account server and judges it by exit
// status, output, error text and the requests the server recorded. Within one AccountHost test the
// server and the store file outlast each Run, so a second Run behaves like the next start of the
// same installation and finds the account that the first one registered. The option test needs no
// server, and the https test uses HttpClient directly, without the host.
TEST(AccountHostOptions, TheAccountServerMustBeHttpsOrThisMachine) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://account.example.org:10591/api/v1", true},
        {"http://127.0.0.1:8765/api/v1", true},
        {"http://localhost:8765/api/v1", true},
        {"http://[::1]:8765/api/v1", true},
        {"http://account.example.org/api/v1", false},
        {"ftp://127.0.0.1/api/v1", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const char* argv[] = {"pelmora", "--account-server", c.url, "--account-ca", "test.pem"};
        // Fresh options for each case, so a value from an accepted address can't pass for the next
        // one's.
        HostOptions o;
        std::string error;
        EXPECT_EQ(parseHostOptions(5, argv, o, &error), c.accepted) << c.url << ": " << error;
        if (c.accepted) {
            EXPECT_EQ(o.accountServer, std::string(c.url));
            EXPECT_EQ(o.accountCaFile, "test.pem");
        }
    }
    const char* noCa[] = {"pelmora", "--account-ca", ""};
    HostOptions o;
    // An empty file name is refused, here with no string given for the error text.
    EXPECT_FALSE(parseHostOptions(3, noCa, o, nullptr));
}

class AccountHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start()) << "the local account server did not start";
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() / ("pelmora-account-host-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        server.Stop();
        // With an error code remove_all reports a failure there instead of throwing out of the
        // teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Feeds the script to the host as its standard input, which "-" selects, and returns the exit
    // status. The fixed seed makes the levels repeatable from run to run.
    int Run(const std::string& script, std::string* out = nullptr, std::string* err = nullptr) {
        // The path and the address are kept in named strings because argv holds only pointers into
        // them.
        const std::string store = (dir / "store.sqlite3").string();
        const std::string url = server.ApiUrl();
        const char* argv[] = {"pelmora",          "--script",  "-",      "--store", store.c_str(),
                              "--account-server", url.c_str(), "--seed", "1"};
        std::istringstream in(script);
        std::ostringstream o, e;
        const int status = runHost(static_cast<int>(std::size(argv)), argv, in, o, e, false);
        if (out) *out = o.str();
        if (err) *err = e.str();
        return status;
    }
    // Asks the server for the requests it has recorded since it started and returns their action
    // names in order. An answer that is no array gives an empty list, and an entry without a text
    // action is left out.
    std::vector<std::string> Actions() {
        rapidjson::Document d;
        d.Parse(ServerExchange(server.BaseUrl() + "/requests", "").c_str());
        std::vector<std::string> actions;
        if (!d.IsArray()) return actions;
        for (const rapidjson::Value& v : d.GetArray())
            if (v.IsObject() && v.HasMember("action") && v["action"].IsString())
                actions.push_back(v["action"].GetString());
        return actions;
    }

    LocalAccountServer server;
    std::filesystem::path dir;
};

TEST_F(AccountHost, AScriptRegistersWaitsForTheServerAndTheAutoplayUploadsAfterEachEndBoard) {
    // Fills the three fields 295, 296 and 297 and then presses the button that sends them. The
    // password holds quotes, so it also has to survive being written into JSON. The script waits
    // for the account twice, and two requests are expected on the server.
    const std::string registering =
        "wait 1.5\npress 22/7/3\nwait 0.5\npress 22/800/1/2/3\nwait 0.5\n"
        "press 22/800/800/1/295\ntype host-player\npress 22/800/800/1/296\ntype a \"secret\"\n"
        "press 22/800/800/1/297\ntype a \"secret\"\npress 22/800/800/1/2/2\n"
        "wait account 10\nwait account 10\nwait 2\ndump store\n";
    std::string out, err;
    EXPECT_EQ(Run(registering, &out, &err), 0) << err;
    EXPECT_NE(out.find("\"PlayerId\":1"), std::string::npos) << out.substr(0, 400);
    // What was typed as the password must not turn up in the error output.
    EXPECT_EQ(err.find("secret"), std::string::npos) << err;
    EXPECT_EQ(Actions(), (std::vector<std::string>{"register", "setPlayerGameData"}));

    // The next start fetches; each end board that leaves uploads, and nothing waits for it.
    EXPECT_EQ(Run("wait 1.5\nlevel 0 1\nautoplay 3\nwait account 10\n", &out, &err), 0) << err;
    EXPECT_EQ(err.find("stalled"), std::string::npos) << err;
    const std::vector<std::string> actions = Actions();
    // The list goes on from the first run: entries 0 and 1 are its register and upload, entry 2 is
    // the fetch at this start, and uploads follow from 3. Five entries therefore mean at least two
    // uploads.
    ASSERT_GE(actions.size(), 5u);
    EXPECT_EQ(actions[2], "getPlayerGameData");
    for (std::size_t i = 3; i < actions.size(); ++i) EXPECT_EQ(actions[i], "setPlayerGameData") << i;
}

TEST_F(AccountHost, WaitingForTheServerIsBounded) {
    std::string out, err;
    // Tells the server to leave one request unanswered. The reply is checked, because without this
    // setting the wait below would simply succeed.
    ASSERT_EQ(ServerExchange(server.BaseUrl() + "/control", "{\"misbehave\":\"silent\",\"count\":1}"),
              "{\"ok\":true}");
    // The silent server keeps the registration past a short wait.
    EXPECT_EQ(Run("wait 1.5\npress 22/7/3\nwait 0.5\npress 22/800/1/2/3\nwait 0.5\npress 22/800/800/1/295\n"
                  "type waiter\npress 22/800/800/1/296\ntype pw\npress 22/800/800/1/297\ntype pw\n"
                  "press 22/800/800/1/2/2\nwait account 0.5\n",
                  &out, &err),
              1);
    // The wait gives up after its 0.5 s, names the reason and makes the script end with status 1.
    EXPECT_NE(err.find("wait account: account requests still unanswered after 0.5 s"), std::string::npos)
        << err;
}

TEST(AccountHttps, ATestServerIsTrustedOnlyWithItsCertificate) {
    // The certificate is made with the openssl program, so without it the test is skipped and not
    // failed.
    if (std::system("openssl version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no openssl to make a test certificate";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pelmora-account-tls-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    // The client connects by IP address, so the certificate has to carry that address as an
    // alternative name. -nodes leaves the key without a passphrase, which nobody could type here.
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    LocalAccountServer server;
    ASSERT_TRUE(server.Start({"--cert", cert, "--key", key}));
    // rfind from position 0 is a prefix test: the server must really be offering https.
    ASSERT_EQ(server.ApiUrl().rfind("https://127.0.0.1:", 0), 0u);

    engine::HttpClient client;
    // Sends one request with the given certificate file and returns the response. The callback
    // fills a local variable, so the transfer is waited for and polled before that variable is
    // returned.
    auto exchange = [&](const std::string& caFile) {
        client.setCaFile(caFile);
        engine::HttpResponse got;
        client.post(server.ApiUrl(), {"Content-Type:application/json"},
                    "{\"action\":\"deletePlayer\",\"playerid\":5}", nullptr,
                    [&](const engine::HttpResponse& r) { got = r; });
        client.waitForTransfers(15);
        client.poll();
        return got;
    };
    // Unknown to the system's certificates: refused, never sent in the clear.
    EXPECT_FALSE(exchange("").succeeded);
    // The server, client and request are the same as before and only the certificate file differs,
    // so the file alone accounts for the success.
    const engine::HttpResponse trusted = exchange(cert);
    EXPECT_TRUE(trusted.succeeded) << trusted.error;
    EXPECT_EQ(trusted.body, "{\"ec\":0}");
    server.Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
