/*
 * Registers armature description files with the manager and checks the records that come out,
 * including how a description and the asset catalogue share the work. The fixture supplies the
 * search path, a loaded catalogue, an empty registry and the captured log lines. Each test adds
 * files, then looks armatures up by name; the log is checked too, since a fallback for a missing
 * file is silent while a malformed or unknown file gives one line.
 */
#include "engine/armature/armature_data_manager.h"

#include <gtest/gtest.h>

#include "armature_test_support.h"

using namespace engine;

using ArmatureDataManagerTest = ArmatureTest;

TEST_F(ArmatureDataManagerTest, DescriptionGivesMovementsBonesAndCatalogueTheSize) {
    ArmatureDataManager& mgr = ArmatureDataManager::instance();
    ASSERT_TRUE(mgr.addArmatureFileInfo("Export/Hero0.png", "Export/Hero0.plist", "Export/Hero.ExportJson"));
    const ArmatureInfo* hero = mgr.getArmatureData("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->size, Size(100, 200));
    EXPECT_EQ(hero->anchor, Vec2(0.5f, 0));
    EXPECT_EQ(hero->bones, (std::vector<std::string>{"body", "head"}));  // the nameless bone is dropped

    struct Expected {
        const char* name;
        // Seconds, worked out as frames / 60 / speed scale: "daiji" is 60 / 60 / 2 = 0.5 and
        // "xiaoshi" is 12 / 60 / 0.5 = 0.4.
        float duration;
        bool loop;
    } expected[] = {
        {"chuxian", 0.5f, false},    // 30 frames at 60/s
        {"daiji", 0.5f, true},       // 60 frames at double speed
        {"xiaoshi", 0.4f, false},    // 12 frames at half speed
        {"noLoopFlag", 0.1f, true},  // loops unless told otherwise
        {"zeroScale", 0.5f, false},  // a speed scale of 0 counts as 1; "lp": 0 is false
    };
    // This must stop the test on a mismatch, because the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(hero->movements.size(), std::size(expected));  // the nameless movement is dropped
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(hero->movements[i].name, expected[i].name);
        EXPECT_FLOAT_EQ(hero->movements[i].duration, expected[i].duration) << expected[i].name;
        EXPECT_EQ(hero->movements[i].loop, expected[i].loop) << expected[i].name;
    }
    EXPECT_TRUE(lines_.empty());
}

// The stem of "Export/Bear.ExportJson" is "Bear", and that is the key looked up in the catalogue.
// Registration still succeeds and logs nothing.
TEST_F(ArmatureDataManagerTest, WithoutTheFileTheCatalogueEntryOfTheStemIsUsed) {
    ArmatureDataManager& mgr = ArmatureDataManager::instance();
    ASSERT_TRUE(mgr.addArmatureFileInfo("Export/Bear.ExportJson"));
    const ArmatureInfo* bear = mgr.getArmatureData("Bear");
    ASSERT_NE(bear, nullptr);
    EXPECT_EQ(bear->size, Size(120, 160));
    ASSERT_EQ(bear->movements.size(), 3u);
    EXPECT_FLOAT_EQ(bear->movements[0].duration, 0.25f);
    EXPECT_TRUE(bear->movements[1].loop);
    EXPECT_TRUE(lines_.empty());
}

// "TwinA" comes without movements and "TwinB" without bones, so either half may be absent and the
// armature is registered all the same. Removing the file takes all three names with it.
TEST_F(ArmatureDataManagerTest, OneFileCanHoldSeveralArmatures) {
    ArmatureDataManager& mgr = ArmatureDataManager::instance();
    ASSERT_TRUE(mgr.addArmatureFileInfo("Export/Twins.ExportJson"));
    EXPECT_EQ(mgr.getArmatureNames(), (std::vector<std::string>{"Orphan", "TwinA", "TwinB"}));
    EXPECT_TRUE(mgr.getArmatureData("TwinA")->movements.empty());
    EXPECT_TRUE(mgr.getArmatureData("TwinB")->bones.empty());
    EXPECT_EQ(mgr.getArmatureData("TwinB")->movements.at(0).name, "wave");
    mgr.removeArmatureFileInfo("Export/Twins.ExportJson");
    EXPECT_TRUE(mgr.getArmatureNames().empty());
}

// Unlike a missing file, a file that cannot be parsed is reported, in a line that contains its
// path. The call still returns true because the catalogue has an entry for the stem.
TEST_F(ArmatureDataManagerTest, MalformedDescriptionFallsBackToTheCatalogueWithOneLine) {
    ArmatureDataManager& mgr = ArmatureDataManager::instance();
    ASSERT_TRUE(mgr.addArmatureFileInfo("Export/Broken.ExportJson"));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("Export/Broken.ExportJson"), std::string::npos);
    ASSERT_NE(mgr.getArmatureData("Broken"), nullptr);
    EXPECT_EQ(mgr.getArmatureData("Broken")->movements.at(0).name, "idle");
}

TEST_F(ArmatureDataManagerTest, UnknownFilesRegisterNothingAndLogOnce) {
    ArmatureDataManager& mgr = ArmatureDataManager::instance();
    // The last path leads out of the search root and back in to the real Hero file, and Hero is
    // known to the catalogue as well, yet it must be refused.
    for (const char* file : {"Export/Nope.ExportJson", "", "../armature/Export/Hero.ExportJson"}) {
        // Cleared for each file so that the count below is that file's own.
        lines_.clear();
        EXPECT_FALSE(mgr.addArmatureFileInfo(file)) << file;
        EXPECT_EQ(lines_.size(), 1u) << file;
        EXPECT_FALSE(mgr.isFileRegistered(file));
    }
    EXPECT_FALSE(mgr.hasArmature("Nope"));
    EXPECT_TRUE(mgr.getArmatureNames().empty());
}

// Both overloads name the same description file, so the six calls must leave one armature with its
// five movements.
TEST_F(ArmatureDataManagerTest, RegistrationIsIdempotent) {
    ArmatureDataManager& mgr = ArmatureDataManager::instance();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(
            mgr.addArmatureFileInfo("Export/Hero0.png", "Export/Hero0.plist", "Export/Hero.ExportJson"));
        ASSERT_TRUE(mgr.addArmatureFileInfo("Export/Hero.ExportJson"));
    }
    EXPECT_EQ(mgr.getArmatureNames(), std::vector<std::string>{"Hero"});
    EXPECT_EQ(mgr.getArmatureData("Hero")->movements.size(), 5u) << "movements are not added twice";
    EXPECT_TRUE(lines_.empty());
}

// Both paths have the stem "Bear", so the second registration takes the name over. Removing the
// first file must then leave it alone, and only removing the second one drops it.
TEST_F(ArmatureDataManagerTest, RemovingAFileKeepsNamesALaterFileOwns) {
    ArmatureDataManager& mgr = ArmatureDataManager::instance();
    ASSERT_TRUE(mgr.addArmatureFileInfo("Export/Bear.ExportJson"));
    ASSERT_TRUE(mgr.addArmatureFileInfo("Other/Bear.ExportJson"));  // the same catalogue entry again
    mgr.removeArmatureFileInfo("Export/Bear.ExportJson");
    EXPECT_TRUE(mgr.hasArmature("Bear"));
    mgr.removeArmatureFileInfo("Other/Bear.ExportJson");
    EXPECT_FALSE(mgr.hasArmature("Bear"));
    mgr.removeArmatureFileInfo("Never/Registered.ExportJson");  // harmless
}
