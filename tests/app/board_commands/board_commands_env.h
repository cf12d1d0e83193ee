/*
 * Gives each test a freshly booted game and takes it down afterwards. Tests send command lines
 * through Run and read the result through DumpBoard or Board. Some tests call TearDown and SetUp
 * themselves to start over midway, so the pair must stay repeatable within one test.
 */
#pragma once
// The engine booted headless over the shipped assets (with the board's fixture pictures the
// shipped catalogue does not list yet) and the board's host commands registered.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/board_commands.h"
#include "app/java_side.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "engine/testing/host_registry.h"
#include "game/board/playing_game_scene.h"
#include "game/shell/global_data.h"

class BoardCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset here and again in TearDown, so that no saved value passes from one test to the
        // next.
        GlobalData::ResetForTests();
        engine::HarnessOptions options;
        // Pictures the shipped catalogue does not list yet come from the board's fixtures.
        options.assetRoots = {PELMORA_ASSET_DIR, std::string(PELMORA_FIXTURE_DIR) + "/board"};
        ASSERT_TRUE(harness.boot(options));
        java = std::make_unique<pelmora::JavaSide>(harness);
        const std::string extra = std::string(PELMORA_FIXTURE_DIR) + "/board/b_catalogue.json";
        if (std::filesystem::exists(extra)) engine::AssetCatalogue::instance().loadFile(extra);
        for (const char* name : {"tx_girl", "TargetEffect", "Openning_Target", "SpecialElement_Effect",
                                 "Moves_Arrow", "BeeEnergy", "Limit_Box_StartGame", "OpenningBooster_Effect",
                                 "LockAnimation", "CaneSpieceAnimation", "dh_ziti"})
            engine::ArmatureDataManager::instance().addArmatureFileInfo(std::string(name) + ".ExportJson");
        // A plain scene with an empty layer: no board runs until a test starts a level.
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::Layer::create());
        ASSERT_TRUE(harness.runScene(scene));
        RegisterBoardHostCommands();
    }
    void TearDown() override {
        // Every call the game made found its method on the Java side.
        EXPECT_EQ(java->failedLookups(), std::vector<std::string>{});
        // Made on top of the harness, so it goes before the harness shuts down.
        java.reset();
        harness.shutdown();
        GlobalData::ResetForTests();
    }

    // Splits the line at white space: "chain 34 35 36" calls the command "chain" with three
    // arguments. An unknown command comes back as a failed result, but an empty line throws from
    // at(0).
    engine::CommandResult Run(const std::string& line) {
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        const engine::CommandFunction* fn = engine::HostRegistry::instance().findCommand(words.at(0));
        if (!fn) return engine::CommandResult::failure("no command " + words[0]);
        return (*fn)(harness, std::vector<std::string>(words.begin() + 1, words.end()));
    }
    rapidjson::Document DumpBoard() {
        rapidjson::Document doc;
        auto json = harness.dump("board");
        // Without a dump the text "null" is parsed, so callers get a null document they can test
        // with IsNull.
        doc.Parse(json ? json->c_str() : "null");
        return doc;
    }
    // Ask again after waiting or running a command: a retry or the next level replaces the board,
    // and an old pointer then dangles.
    PlayingGameScene* Board() { return pelmora::RunningBoard(harness); }

    engine::Harness harness;
    std::unique_ptr<pelmora::JavaSide> java;
};
