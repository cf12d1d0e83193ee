#pragma once
// Shared set-up of the widget tests: a fresh director with a running 480x800 scene, the widget
// fixtures as the only asset root and catalogue, empty frame and texture caches, and captured
// log lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/asset_catalogue.h"
#include "engine/assets/file_utils.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/texture.h"

namespace widgets_test {

constexpr float kFrame = 1.0f / 60;

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        director()->setFrameSize(480, 800);
        director()->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::FIXED_WIDTH);
        engine::FileUtils::instance().setSearchPaths({std::string(PELMORA_FIXTURE_DIR) + "/widgets"});
        engine::AssetCatalogue::instance().clear();
        ASSERT_TRUE(engine::AssetCatalogue::instance().loadFile("catalogue.json"));
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        scene = engine::Scene::create();
        director()->runWithScene(scene);
    }
    void TearDown() override {
        director()->reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::AssetCatalogue::instance().clear();
        engine::FileUtils::instance().setSearchPaths({});
        engine::setLogSink(previousSink_);
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::EventDispatcher* input() { return director()->getEventDispatcher(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->mainLoop(kFrame);
    }
    // A touch down and up at one point, delivered at once.
    static bool tap(engine::Vec2 p) {
        bool claimed = input()->dispatchTouchBegan(p);
        input()->dispatchTouchEnded(p);
        return claimed;
    }

    engine::Scene* scene = nullptr;
    std::vector<std::string> logLines;

private:
    engine::LogSink previousSink_;
};

}  // namespace widgets_test
