#pragma once
// A fresh GlobalData over an empty in-memory store, a fake clock and the shell's fixture files.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/file_utils.h"
#include "engine/services/clock.h"
#include "engine/services/java_bridge.h"
#include "engine/services/key_value_store.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"

inline constexpr std::int64_t kTestEpoch = 1700000000;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalData::ResetForTests();
        engine::Clock::instance().setFake(kTestEpoch);
        engine::FileUtils::instance().setSearchPaths({std::string(PELMORA_FIXTURE_DIR) + "/shell"});
        engine::JavaBridge::instance().clear();
    }
    void TearDown() override {
        GlobalData::ResetForTests();
        engine::JavaBridge::instance().clear();
        engine::Clock::instance().useRealTime();
    }

    // A restart of the process: a new GlobalData over the same store.
    GlobalData* Restart() {
        GlobalData::ResetForTests(false);
        GlobalData* g = GlobalData::instance();
        g->LoadPlayerData();
        return g;
    }

    GlobalData* Loaded() {
        GlobalData* g = GlobalData::instance();
        g->LoadPlayerData();
        return g;
    }

    static engine::KeyValueStore& Store() { return engine::KeyValueStore::instance(); }
    static int Stored(const std::string& key, int def = -12345) {
        return Store().getIntegerForKey(key.c_str(), def);
    }
};
