/*
 * Replaces the process-wide engine state with known test data before each test and clears it
 * afterwards. Tests take an armature, attach the recorder, play a movement and step it, then
 * compare the collected event strings.
 */
#pragma once
// Shared set-up for the armature tests: fixture root and catalogue, a clean registry, captured
// log lines, and a recorder of movement events by step number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature/armature.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/file_utils.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"

using Events = std::vector<std::string>;

class ArmatureTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;

    // The search path comes first because the catalogue is loaded by a relative name. The log sink
    // goes in last, so set-up output is not counted in the captured lines.
    void SetUp() override {
        engine::FileUtils::instance().setSearchPaths({std::string(PELMORA_FIXTURE_DIR) + "/armature"});
        engine::AssetCatalogue::instance().clear();
        ASSERT_TRUE(engine::AssetCatalogue::instance().loadFile("catalogue.json"));
        engine::ArmatureDataManager::instance().clear();
        previous_ = engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    // The sink captures this fixture and must be replaced before the fixture is destroyed.
    void TearDown() override {
        engine::setLogSink(previous_);
        engine::AutoreleasePool::instance().clear();
        engine::ArmatureDataManager::instance().clear();
        engine::AssetCatalogue::instance().clear();
        engine::FileUtils::instance().setSearchPaths({});
    }

    // "step:TYPE:name" for every event; steps count from 1.
    void record(engine::Armature* armature) {
        armature->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature*, engine::MovementEventType type, const std::string& name) {
                events_.push_back(describe(type, name));
            });
    }
    std::string describe(engine::MovementEventType type, const std::string& name) const {
        // Indexed by the enumerator's value, so the names must stay in the order of the enum.
        static const char* kNames[] = {"START", "COMPLETE", "LOOP_COMPLETE"};
        return std::to_string(step_) + ":" + kNames[type] + ":" + name;
    }
    void steps(engine::Armature* armature, int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the update, so events sent inside it carry the current step.
            ++step_;
            armature->update(kDt);
        }
    }
    engine::Armature* hero() {
        // An ASSERT cannot be used here, as it needs a function returning void.
        EXPECT_TRUE(engine::ArmatureDataManager::instance().addArmatureFileInfo("Export/Hero.ExportJson"));
        return engine::Armature::create("Hero");
    }

    std::vector<std::string> lines_;
    std::vector<std::string> events_;
    int step_ = 0;

private:
    engine::LogSink previous_;
};
