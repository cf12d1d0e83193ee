#pragma once
// The game launched on the real assets with the simulated Java side, brought to the level map
// through the title's Play button, as a returning player reaches it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/java_side.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/services/clock.h"
#include "engine/services/key_value_store.h"
#include "engine/testing/harness.h"
#include "game/map/choose_level_up_show.h"
#include "game/map/level_choose_layer.h"
#include "game/map/map_tags.h"
#include "game/shell/app_delegate.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"

class MapFlow : public ::testing::Test {
protected:
    static constexpr std::int64_t kStart = 1800000000;

    void TearDown() override {
        if (java) {
            EXPECT_EQ(java->failedLookups(), std::vector<std::string>{});
        }
    }

    // Boots with these saved values, launches and presses Play on the title.
    void OpenMap(const std::vector<std::pair<std::string, int>>& saved) {
        java.reset();
        GlobalData::ResetForTests();
        engine::HarnessOptions options;
        options.assetRoots = {PELMORA_ASSET_DIR};
        options.clockStart = kStart;
        std::string error;
        ASSERT_TRUE(harness.boot(options, &error)) << error;
        java = std::make_unique<pelmora::JavaSide>(harness);
        // The order shop's hint is left out unless a test asks for it.
        engine::KeyValueStore::instance().setIntegerForKey("m_iOrderTipShow", 0);
        // So are the day's pop-ups: today is recorded and the one-time pop-ups have been shown.
        const engine::LocalDate today = engine::Clock::instance().localDate();
        engine::KeyValueStore::instance().setIntegerForKey("m_iRecordMonth", today.month);
        engine::KeyValueStore::instance().setIntegerForKey("m_iRecordDay", today.day);
        for (const char* flag : {"FirstMenuPop_0", "FirstMenuPop_1", "FirstMenuPop_2", "FirstMenuPop_3", "FirstMenuPop_4"})
            engine::KeyValueStore::instance().setIntegerForKey(flag, 1);
        for (const auto& [key, value] : saved) engine::KeyValueStore::instance().setIntegerForKey(key.c_str(), value);
        ASSERT_TRUE(harness.launch(&app));
        harness.wait(1.5);
        ASSERT_TRUE(harness.press("22/7/1"));
        harness.wait(0.5);
        ASSERT_NE(Map(), nullptr) << "the level map is not up";
        ASSERT_NE(Show(), nullptr);
    }
    void Answer(const std::string& method, const std::string& value) {
        std::string error;
        ASSERT_TRUE(java->setAnswer(method, value, &error)) << error;
    }

    LevelChooseLayer* Map() const {
        engine::Scene* scene = harness.runningScene();
        return scene ? dynamic_cast<LevelChooseLayer*>(scene->getChildByTag(MainLayerTag)) : nullptr;
    }
    ChooseLevelUpShow* Show() const {
        engine::Scene* scene = harness.runningScene();
        return scene ? dynamic_cast<ChooseLevelUpShow*>(scene->getChildByTag(OverLayerTag)) : nullptr;
    }
    // The first node under `root` (depth first) for which `match` holds.
    static engine::Node* Find(engine::Node* root, const std::function<bool(engine::Node*)>& match) {
        if (!root) return nullptr;
        if (match(root)) return root;
        for (engine::Node* child : root->getChildren())
            if (engine::Node* found = Find(child, match)) return found;
        return nullptr;
    }
    // The button (or lock, or cloud) of a level index on the pages in view.
    engine::Node* LevelNode(int index) const {
        return Find(Map(), [index](engine::Node* n) {
            return n->getTag() == MapLevelTagBase + index || (n->getTag() == index && index > 60 && n->getParent() &&
                                                               n->getParent()->getTag() == MapPageLayerTag);
        });
    }
    static int Stored(const char* key, int fallback = -12345) {
        return engine::KeyValueStore::instance().getIntegerForKey(key, fallback);
    }

    AppDelegate app;
    engine::Harness harness;
    std::unique_ptr<pelmora::JavaSide> java;
};
