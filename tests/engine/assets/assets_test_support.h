/*
 * Gives each asset test a fixture root, an emptied catalogue and a log sink that collects lines,
 * and undoes all three afterwards, since they are process-wide.
 */
#pragma once
// Shared set-up for the asset tests: the fixture root, a clean catalogue and captured log lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/asset_catalogue.h"
#include "engine/assets/file_utils.h"
#include "engine/base/log.h"

class AssetsTest : public ::testing::Test {
protected:
    static std::string root() { return std::string(PELMORA_FIXTURE_DIR) + "/assets"; }

    void SetUp() override {
        engine::FileUtils::instance().setSearchPaths({root()});
        engine::AssetCatalogue::instance().clear();
        // The sink captures `this`, so TearDown must put the previous one back before the fixture
        // is destroyed.
        previous_ = engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(previous_);
        engine::FileUtils::instance().setSearchPaths({});
        engine::AssetCatalogue::instance().clear();
    }
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    void loadFixtureCatalogue() {
        ASSERT_TRUE(engine::AssetCatalogue::instance().loadFile("catalogue.json"));
        // Drops the line about the malformed armature, so tests count from zero.
        lines_.clear();
    }

    std::vector<std::string> lines_;

private:
    engine::LogSink previous_;
};
