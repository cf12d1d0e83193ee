// Frame animations (files or sheet frames), played as a timed action on a sprite, and the flip
// actions.
#include "engine/scene/animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/action_combinators.h"
#include "engine/action/actions_instant.h"
#include "engine/scene/sprite.h"
#include "widgets_fixture.h"

using namespace engine;
using widgets_test::WidgetsTest;

namespace {

class AnimationTest : public WidgetsTest {
protected:
    // "Birth_0.png" .. "Birth_2.png" at 0.1 s each, as separate files.
    Animation* birth() {
        Animation* a = Animation::create();
        // The helper returns a value, so it has to use EXPECT here: the ASSERT macros work only in
        // functions returning void.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(a->addSpriteFrameWithFile("Birth_" + std::to_string(i) + ".png"));
        a->setDelayPerUnit(0.1f);
        return a;
    }
};

TEST_F(AnimationTest, FrameKShowsFromKTimesTheDelay) {
    Sprite* s = Sprite::create("Birth_0.png");
    ASSERT_NE(s, nullptr);
    scene->addChild(s);
    s->runAction(Animate::create(birth()));
    // 0.1 s is 6 frames: frame 1 from the 6th frame on, frame 2 from the 12th.
    struct Check {
        // Frames are counted from the start of the action, and the loop advances by the difference
        // to the last check. The widths 30, 31 and 32 show that the sprite's size changes along
        // with its picture.
        int frame;
        const char* picture;
        float width;
    } checks[] = {{1, "Birth_0.png", 30},  {5, "Birth_0.png", 30},  {6, "Birth_1.png", 31},
                  {11, "Birth_1.png", 31}, {12, "Birth_2.png", 32}, {18, "Birth_2.png", 32},
                  {30, "Birth_2.png", 32}};
    int done = 0;
    for (const Check& c : checks) {
        frames(c.frame - done);
        done = c.frame;
        EXPECT_EQ(s->getPictureName(), c.picture) << "frame " << c.frame;
        EXPECT_EQ(s->getContentSize().width, c.width) << "frame " << c.frame;
        EXPECT_FALSE(s->isFrame());
    }
    // Three pictures of 6 frames end at frame 18. By frame 30 the action has been dropped, yet the
    // last picture stays.
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimationTest, PlaysOnceThenTheSpriteIsRemoved) {
    Sprite* s = Sprite::create("Birth_0.png");
    scene->addChild(s, 0, 77);
    s->runAction(Sequence::create(Animate::create(birth()), RemoveSelf::create()));
    // The animation lasts 0.3 s, or 18 frames. After 17 the sprite is still there; in the 18th the
    // animation ends and RemoveSelf runs in the same step.
    frames(17);
    EXPECT_NE(scene->getChildByTag(77), nullptr);
    frames(1);
    // The lookup goes by tag because s may no longer point to a live node once it has been
    // removed.
    EXPECT_EQ(scene->getChildByTag(77), nullptr);
}

TEST_F(AnimationTest, SheetFramesRestoreAndLoops) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Fruits.plist"));
    Animation* a = Animation::create(std::vector<std::string>{"Fruit_1.png", "Fruit_2.png"}, 0.1f, 2);
    ASSERT_NE(a, nullptr);
    a->setRestoreOriginalFrame(true);
    Sprite* s = Sprite::create("Board.png");
    scene->addChild(s);
    auto* animate = Animate::create(a);
    // 2 pictures * 0.1 s * 2 loops = 0.4 s, which is 24 frames.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    s->runAction(animate);
    frames(12);  // the second loop begins
    EXPECT_EQ(s->getPictureName(), "Fruit_1.png");
    EXPECT_TRUE(s->isFrame());
    frames(6);
    EXPECT_EQ(s->getPictureName(), "Fruit_2.png");
    // This reaches frame 24, the end, where the restore flag brings back the file picture and the
    // sprite stops counting as a sheet frame.
    frames(6);
    EXPECT_EQ(s->getPictureName(), "Board.png");
    EXPECT_FALSE(s->isFrame());
}

TEST_F(AnimationTest, UnknownFramesAreRefused) {
    Animation* a = Animation::create();
    EXPECT_FALSE(a->addSpriteFrameWithFile("Nope_0.png"));
    EXPECT_TRUE(a->getFrames().empty());
    // One unknown name makes the whole creation fail, whereas the call above only leaves the list
    // empty.
    EXPECT_EQ(Animation::create(std::vector<std::string>{"Nope.png"}, 0.1f), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    // An animation without frames on a sprite does nothing for its duration.
    Sprite* s = Sprite::create("Board.png");
    scene->addChild(s);
    // An animation without frames is still accepted by Animate; only a null one is refused.
    s->runAction(Animate::create(a));
    frames(2);
    EXPECT_EQ(s->getPictureName(), "Board.png");
}

TEST_F(AnimationTest, FlipActionsMirrorASprite) {
    Sprite* s = Sprite::create("Board.png");
    scene->addChild(s);
    s->runAction(Sequence::create(FlipX::create(true), FlipY::create(true)));
    // Both flips are instant, so the sequence finishes them in a single frame.
    frames(1);
    EXPECT_TRUE(s->isFlippedX());
    EXPECT_TRUE(s->isFlippedY());
    // The reverse of FlipX with true sets the flag to false.
    s->runAction(FlipX::create(true)->reverse());
    frames(1);
    EXPECT_FALSE(s->isFlippedX());
}

}  // namespace
