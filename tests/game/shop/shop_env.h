/*
 * Builds the world the coin shop's tests run in and takes it down again. SetUp resets the shared
 * game and purchase state, boots the harness, attaches the Java side, loads the player data and
 * runs a scene that holds a RecordingOpener. Tests then act through Press and choose Java's
 * replies through Answer. Results are read from the opener's calls, FakeJava's call list and the
 * caught log lines.
 */
#pragma once
// The game's assets booted headless with the simulated Java side (whose store answers each
// purchase after a second), and a screen that opens the shop's screens and records what they
// call back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/java_side.h"
#include "engine/base/log.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/testing/fake_java.h"
#include "engine/testing/harness.h"
#include "game/events/zelt_pass_pack.h"
#include "game/shell/global_data.h"
#include "game/shell/preload_assets.h"
#include "game/shop/coin_shop_calls.h"
#include "game/shop/product_goods.h"
#include "game/shop/purchases.h"

// An opener of every kind the shop's screens call back; each call is recorded by name.
class RecordingOpener : public engine::Layer,
                        public CoinShopCalls,
                        public ProductGoodsDisplay,
                        public PurchaseCalls,
                        public ZeltPassPackCalls {
public:
    // The object is autoreleased, so SetUp adds it to the scene at once and keeps only a raw
    // pointer.
    static RecordingOpener* create() {
        auto* o = new RecordingOpener();
        o->init();
        o->autorelease();
        return o;
    }
    void SetCoinNewNum() override { calls.push_back("SetCoinNewNum"); }
    void GetCoinContinuePlayGame() override { calls.push_back("GetCoinContinuePlayGame"); }
    void ButtonShowMove() override { calls.push_back("ButtonShowMove"); }
    // Shares its recorded name with the two-argument overload; the number of values tells them
    // apart, "UpdateLifeNum -1" against "UpdateLifeNum 1 0".
    void UpdateLifeNum(int lives) override { calls.push_back("UpdateLifeNum " + std::to_string(lives)); }
    void ShowSafeCoinback() override { calls.push_back("ShowSafeCoinback"); }
    void GuanbiCallback(engine::Ref*) override { calls.push_back("GuanbiCallback"); }
    void UpdateLifeNum(int change, int keepMapOut) override {
        calls.push_back("UpdateLifeNum " + std::to_string(change) + " " + std::to_string(keepMapOut));
    }
    void ZeltPassBuySuccessBack() override { calls.push_back("ZeltPassBuySuccessBack"); }
    void ZeltPassBuyScuccessBack() override { calls.push_back("ZeltPassBuyScuccessBack"); }
    void PurchaseCompleted(int product) override {
        calls.push_back("PurchaseCompleted " + std::to_string(product));
    }
    void PurchaseFailed(int product) override {
        calls.push_back("PurchaseFailed " + std::to_string(product));
    }

    // In order of arrival; tests that loop over cases clear it themselves between rounds.
    std::vector<std::string> calls;
};

// Also the first number of the node paths tests press, as in "50/105", so the two must change
// together.
inline constexpr int kOpenerTag = 50;

class ShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalData::ResetForTests();
        purchases::ResetForTests();
        engine::HarnessOptions options;
        options.assetRoots = {PELMORA_ASSET_DIR};
        // A failed assertion here skips the test body, but TearDown still runs, with java possibly
        // empty.
        ASSERT_TRUE(harness.boot(options));
        java = std::make_unique<pelmora::JavaSide>(harness);
        GlobalData::ResetForTests(false);
        GlobalData::instance()->LoadPlayerData();
        for (const char* armature : {"Export/CoinGetAni", "Export/Light", "Export/CoinShop_Comein",
                                      "ZeltPass/ZeltPass_ActivateBoard_Light"})
            RegisterArmatureEntry(armature);
        engine::Scene* scene = engine::Scene::create();
        opener = RecordingOpener::create();
        scene->addChild(opener, 0, kOpenerTag);
        ASSERT_TRUE(harness.runScene(scene));
        // Drops the calls made while booting, so that counts such as StoreCalls start from zero in
        // the test.
        engine::FakeJava::instance().takeCallsJson();
        // The sink captures this fixture, so TearDown has to put the previous one back before the
        // fixture is destroyed.
        previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(previousSink);
        // The Java side was built on the harness and therefore goes first; the member order below
        // gives the same sequence on destruction.
        java.reset();
        harness.shutdown();
        purchases::ResetForTests();
        GlobalData::ResetForTests();
    }

    void Answer(const char* method, const char* value) {
        std::string error;
        ASSERT_TRUE(java->setAnswer(method, value, &error)) << error;
    }
    // A failed ASSERT leaves only this helper, not the calling test, which runs on to its next
    // check.
    void Press(const std::string& path) {
        std::string error;
        ASSERT_TRUE(harness.press(path, &error)) << error;
    }
    static std::size_t StoreCalls() { return engine::FakeJava::instance().countCalls("BillPayButtonCall"); }
    // Counts lines, not occurrences: a line holding the text twice adds one.
    std::size_t LogLinesWith(const std::string& text) const {
        std::size_t n = 0;
        for (const std::string& line : logLines) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    engine::Harness harness;
    std::unique_ptr<pelmora::JavaSide> java;
    RecordingOpener* opener = nullptr;
    std::vector<std::string> logLines;
    engine::LogSink previousSink;
};
