#pragma once
// The engine booted headless with the board's fixture catalogue (the pictures, fonts and
// armatures of its frame, HUD and start of play), for the in-level HUD and dialogs on their own.
#include <gtest/gtest.h>

#include <string>

#include "engine/armature/armature_data_manager.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "game/shell/global_data.h"

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::HarnessOptions options;
        options.assetRoots = {std::string(PELMORA_FIXTURE_DIR) + "/board", PELMORA_ASSET_DIR};
        ASSERT_TRUE(harness_.boot(options));
        ASSERT_TRUE(engine::AssetCatalogue::instance().loadFile(std::string(PELMORA_FIXTURE_DIR) +
                                                                "/board/b_catalogue.json"));
        for (const char* name : {"SpecialElement_Effect", "Openning_Target", "ZeltPass_ActivateBoard_Light"}) {
            engine::ArmatureDataManager::instance().addArmatureFileInfo(std::string(name) + ".ExportJson");
        }
        GlobalData::ResetForTests(false);
        scene_ = engine::Scene::create();
        harness_.runScene(scene_);
    }
    void TearDown() override {
        harness_.shutdown();
        GlobalData::ResetForTests();
    }

    engine::Harness harness_;
    engine::Scene* scene_ = nullptr;
};
