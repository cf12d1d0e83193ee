/*
 * Checks that a sprite sheet plist becomes a list of frames sorted by name, together with the name
 * of its texture. The fixture sheet mixes several ways of writing a frame, and all must end in the
 * same fields; one unreadable frame costs only itself and one log line.
 */
#include "engine/assets/sprite_sheet.h"

#include <gtest/gtest.h>

#include "assets_test_support.h"

using namespace engine;

using SpriteSheetTest = AssetsTest;

TEST_F(SpriteSheetTest, ReadsEveryFrameLayout) {
    std::string texture;
    std::vector<SpriteSheetFrame> frames = readSpriteSheet("Sheet.plist", &texture);
    EXPECT_EQ(texture, "SheetTexture.png");
    // The assertions below index the frames by position, so the count must stop the test if it is
    // wrong.
    ASSERT_EQ(frames.size(), 4u);
    // Sorted by name; the unreadable "Broken.png" is skipped with one line.
    EXPECT_EQ(frames[0].name, "Fruit_2.png");
    EXPECT_EQ(frames[0].rect, Rect(2, 4, 50, 40));
    EXPECT_EQ(frames[0].size, Size(60, 50));
    EXPECT_EQ(frames[0].offset, Vec2(1, -1));
    EXPECT_TRUE(frames[0].rotated);
    EXPECT_EQ(frames[1].name, "Leaf.png");
    EXPECT_EQ(frames[1].rect, Rect(100, 0, 20, 30));
    EXPECT_EQ(frames[1].size, Size(24, 32));
    EXPECT_FALSE(frames[1].rotated);
    EXPECT_EQ(frames[2].name, "Old.png");
    EXPECT_EQ(frames[2].rect, Rect(0, 60, 16, 8));
    EXPECT_EQ(frames[2].size, Size(18, 10));
    EXPECT_EQ(frames[3].name, "Trimmed.png");
    EXPECT_EQ(frames[3].size, Size(10, 12)) << "no source size: the frame's own size";
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("Broken.png"), std::string::npos);
}

TEST_F(SpriteSheetTest, FilesWithoutFramesGiveNothing) {
    // An absent file, a plist without frames and a plist whose root is an array. The plist reader
    // already logs some of these, so the sheet reader must not add a second line.
    for (const char* name : {"Missing.plist", "Sub/Fire.plist", "List.plist"}) {
        lines_.clear();
        std::string texture = "unchanged";
        EXPECT_TRUE(readSpriteSheet(name, &texture).empty()) << name;
        EXPECT_EQ(lines_.size(), 1u) << name;
    }
}

TEST_F(SpriteSheetTest, TextureNameDefaultsToThePlistName) {
    // The root is moved one folder up, so the sheet's name now includes "assets/". The texture
    // name has to carry the same folder to be found from that root, whereas the first test gets it
    // without one.
    FileUtils::instance().setSearchPaths({std::string(PELMORA_FIXTURE_DIR)});
    std::string texture;
    // The same sheet under a sub-folder: the texture sits next to it.
    EXPECT_FALSE(readSpriteSheet("assets/Sheet.plist", &texture).empty());
    EXPECT_EQ(texture, "assets/SheetTexture.png");
}
