#pragma once
// The local account server on a port of its own choosing, and the game booted headless on
// its entry scene with its account requests going to that server.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "app/java_side.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/services/http_client.h"
#include "engine/testing/harness.h"
#include "game/online/http_helper.h"
#include "game/shell/app_delegate.h"
#include "game/shell/global_data.h"
#include "tests/game/online/local_account_server.h"

class AccountFlow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new LocalAccountServer();
        ASSERT_TRUE(server->Start()) << "the local account server did not start (python3 and tools/)";
    }
    static void TearDownTestSuite() {
        server->Stop();
        delete server;
        server = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(server, nullptr);
        Misbehave("null");
        GlobalData::ResetForTests();
        engine::HarnessOptions options;
        options.assetRoots = {PELMORA_ASSET_DIR};
        options.application = CreateGameApplication;
        std::string error;
        ASSERT_TRUE(harness.boot(options, &error)) << error;
        java = std::make_unique<pelmora::JavaSide>(harness);
        SetAccountServerAddress(server->ApiUrl());
        previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(previousSink);
        java.reset();
        harness.shutdown();
        SetAccountServerAddress(DefaultAccountServerAddress());
        GlobalData::ResetForTests();
    }

    // The game from its launch to the title's buttons, with `setup` run on the saved state
    // first (a stored id, progress).
    void LaunchToTitle() {
        std::string error;
        ASSERT_TRUE(harness.launchGame(&error)) << error;
        harness.wait(1.5);
    }

    // The next `count` replies of the server misbehave ("not-json", "silent", "code:-1", ...);
    // "null" ends it.
    static void Misbehave(const std::string& mode, int count = 1) {
        const std::string value = mode == "null" ? "null" : "\"" + mode + "\"";
        ASSERT_EQ(ServerExchange(server->BaseUrl() + "/control",
                                 "{\"misbehave\":" + value + ",\"count\":" + std::to_string(count) + "}"),
                  "{\"ok\":true}");
    }
    // A request straight to the server's API (to set accounts up).
    static rapidjson::Document Api(const std::string& body) {
        rapidjson::Document d;
        d.Parse(ServerExchange(server->ApiUrl(), body).c_str());
        return d;
    }
    static int Register(const std::string& account, const std::string& password) {
        AccountRequest request("register");
        request.Add("account", account).Add("password", password).Add("language", std::string("0"));
        rapidjson::Document d = Api(request.Finish());
        return d.IsObject() && d.HasMember("playerid") ? d["playerid"].GetInt() : 0;
    }
    // The documents the server received, in order (passwords masked).
    static rapidjson::Document Received() {
        rapidjson::Document d;
        engine::HttpClient& client = engine::HttpClient::instance();
        std::string reply;
        client.post(server->BaseUrl() + "/requests", {}, "", nullptr,
                    [&reply](const engine::HttpResponse& r) { reply = r.body; });
        client.waitForTransfers(10);
        client.poll();
        d.Parse(reply.c_str());
        return d;
    }
    static std::size_t ReceivedCount() {
        rapidjson::Document d = Received();
        return d.IsArray() ? d.Size() : 0;
    }
    static std::string LastAction() {
        rapidjson::Document d = Received();
        if (!d.IsArray() || d.Empty()) return "";
        const rapidjson::Value& last = d[d.Size() - 1];
        return last.HasMember("action") && last["action"].IsString() ? last["action"].GetString() : "";
    }

    void Press(const std::string& path) {
        std::string error;
        ASSERT_TRUE(harness.press(path, &error)) << error;
    }
    void Type(const std::string& boxPath, const std::string& text) {
        Press(boxPath);
        std::string error;
        ASSERT_TRUE(harness.type(text, &error)) << error;
    }
    // Waits (real time, no frames) until every account request is answered, then one frame.
    void AwaitServer() { ASSERT_TRUE(harness.waitForHttp(15)) << "a request was still unanswered"; }

    engine::Node* Find(const std::string& path) const { return harness.find(path); }
    // The picture of the tip shown on the panel whose board is at `boardPath`, or "".
    std::string TipOn(const std::string& boardPath) const {
        engine::Node* tip = Find(boardPath + "/4");
        return tip ? tip->getDumpName() : std::string();
    }
    std::size_t LogLinesWith(const std::string& text) const {
        std::size_t n = 0;
        for (const std::string& line : logLines) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    static inline LocalAccountServer* server = nullptr;
    engine::Harness harness;
    std::unique_ptr<pelmora::JavaSide> java;
    std::vector<std::string> logLines;
    engine::LogSink previousSink;
};
