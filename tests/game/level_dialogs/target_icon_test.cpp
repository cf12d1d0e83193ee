// The one table of target icons and its two switches.
#include "game/level_dialogs/target_icon.h"

#include <gtest/gtest.h>

#include "engine/armature/armature.h"
#include "engine/scene/sprite.h"
#include "tests/game/level_dialogs/dialog_env.h"

using namespace engine;

// Kind 8 shows the first switch at work: with fruit79 on, 8 - 6 = 2 gives Fruit2.png, and with it
// off there is no icon. The juice cups are tested at both ends of their range, -56 and -50, and at
// the neighbours -57 and -49, which must give nothing.
TEST_F(DialogTest, EveryKindMapsToItsPictureFromItsSource) {
    struct Case {
        int kind;
        bool fruit79, juiceSheet;
        const char* picture;  // "" for no icon
        bool frame;
    } cases[] = {
        {1, false, false, "Fruit1.png", true},
        {6, true, true, "Fruit6.png", true},
        {8, true, false, "Fruit2.png", true},
        {8, false, false, "", false},  // the target panel has no icon for kinds 7..9
        {11, false, false, "Coconut_2.png", true},
        {17, false, false, "ColorObstacle_Target.png", false},
        {18, false, false, "ColorObstacle_Target.png", false},
        {-1, false, false, "obstacleDrop1.png", false},
        {-3, false, false, "obstacleDrop3.png", false},
        {-56, false, false, "Target_JuiceCup.png", false},
        {-50, false, false, "Target_JuiceCup.png", false},
        {-57, false, false, "", false},
        {-49, false, false, "", false},
        {0, true, true, "", false},
        {12, true, true, "", false},
        {22, true, true, "", false},
        {100, true, true, "", false},
        {200, false, false, "Target_Bomb.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The RefPtr keeps the icon alive through the checks, since no parent node holds it.
        RefPtr<Sprite> icon = CreateTargetIcon(c.kind, c.fruit79, c.juiceSheet);
        if (std::string(c.picture).empty()) {
            EXPECT_EQ(icon.get(), nullptr);
            // A kind without an icon ends here, before the checks below would dereference null.
            continue;
        }
        ASSERT_NE(icon.get(), nullptr);
        EXPECT_EQ(icon->getPictureName(), c.picture);
        // The flag tells a picture taken from a sheet from one loaded as its own file, which the
        // name alone cannot show.
        EXPECT_EQ(icon->isFrame(), c.frame);
        // The icon comes back unattached, so the caller is free to add it to its own node.
        EXPECT_EQ(icon->getParent(), nullptr);
    }
}

TEST_F(DialogTest, TheJuiceCupSwitchTakesItFromTheSheet) {
    // The frame is registered before the icon is made, under the same name that the table above
    // expects as a plain file when the switch is off.
    AssetCatalogue::instance().addFrame("Target_JuiceCup.png", Size(60, 60));
    RefPtr<Sprite> icon = CreateTargetIcon(-53, true, true);
    ASSERT_NE(icon.get(), nullptr);
    EXPECT_TRUE(icon->isFrame());
}

TEST_F(DialogTest, ColourBallAndSnailCarryTheirChildAtTheCentre) {
    struct Case {
        int kind;
        const char* childType;
    } cases[] = {{13, "Armature"}, {-46, "Sprite"}};
    for (const Case& c : cases) {
        RefPtr<Sprite> icon = CreateTargetIcon(c.kind, false, false);
        ASSERT_NE(icon.get(), nullptr);
        // This has to be an ASSERT: with no child, the index 0 below would read past the end of an
        // empty list.
        ASSERT_EQ(icon->getChildrenCount(), 1u);
        Node* child = icon->getChildren()[0];
        EXPECT_STREQ(child->getDumpType(), c.childType);
        EXPECT_EQ(child->getLocalZOrder(), 2);
        // A child's position is measured in its parent's space, so half the icon's content size is
        // its centre wherever the icon itself is placed.
        EXPECT_FLOAT_EQ(child->getPositionX(), icon->getContentSize().width / 2);
        EXPECT_FLOAT_EQ(child->getPositionY(), icon->getContentSize().height / 2);
    }
}
