// Sprites and sprite frames: strict sources, failures without a crash, and picture swaps on a
// live sprite.
#include "engine/scene/sprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/action/actions_interval.h"
#include "widgets_fixture.h"

using namespace engine;
using widgets_test::WidgetsTest;

namespace {

using SpriteTest = WidgetsTest;

TEST_F(SpriteTest, CreationFollowsTheNamedSourceOnly) {
    // The sheet has to be loaded first. Otherwise "a frame name is not a file" would pass just
    // because Fruit_1.png is unknown everywhere.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Fruits.plist"));
    struct Case {
        const char* what;
        // The sprite is made through a function so that this happens inside the loop, after the
        // log is cleared. Sprites made while the table is built would mix their log lines
        // together.
        std::function<Sprite*()> make;
        bool made;
        // Looked at only when a sprite is expected; the failing cases leave it empty.
        Size size;
        bool isFrame;
    } cases[] = {
        {"real picture file", [] { return Sprite::create("Real.png"); }, true, Size(6, 4), false},
        {"catalogue picture", [] { return Sprite::create("Board.png"); }, true, Size(200, 300), false},
        {"frame of a loaded sheet", [] { return Sprite::createWithSpriteFrameName("Fruit_2.png"); }, true,
         Size(40, 50), true},
        {"frame listed in the catalogue",
         [] { return Sprite::createWithSpriteFrameName("Catalogue_Frame.png"); }, true, Size(44, 22), true},
        {"unknown file", [] { return Sprite::create("Nope.png"); }, false, {}, false},
        {"unknown frame", [] { return Sprite::createWithSpriteFrameName("Nope.png"); }, false, {}, false},
        {"empty name", [] { return Sprite::create(""); }, false, {}, false},
        {"a frame name is not a file", [] { return Sprite::create("Fruit_1.png"); }, false, {}, false},
        {"a file name is not a frame",
         [] { return Sprite::createWithSpriteFrameName("Board.png"); },
         false,
         {},
         false},
        {"null frame", [] { return Sprite::createWithSpriteFrame(nullptr); }, false, {}, false},
        {"file-or-frame helper finds the frame", [] { return Sprite::createWithFileOrFrame("Fruit_1.png"); },
         true, Size(60, 60), true},
        {"file-or-frame helper prefers the file", [] { return Sprite::createWithFileOrFrame("Board.png"); },
         true, Size(200, 300), false},
        {"file-or-frame helper with neither",
         [] { return Sprite::createWithFileOrFrame("Nope.png"); },
         false,
         {},
         false},
    };
    for (const Case& c : cases) {
        // The checks are shared by all cases, so the trace is what tells which case failed.
        SCOPED_TRACE(c.what);
        logLines.clear();
        Sprite* s = c.make();
        ASSERT_EQ(s != nullptr, c.made);
        if (s) {
            EXPECT_EQ(s->getContentSize(), c.size);
            EXPECT_EQ(s->isFrame(), c.isFrame);
            EXPECT_TRUE(logLines.empty());
        } else {
            // One failure gives one log line, whatever the reason: an unknown name, an empty name
            // or a null frame. The file-or-frame helper keeps to this too, although neither of its
            // two sources has the name.
            EXPECT_EQ(logLines.size(), 1u);
        }
    }
}

// Marking a name missing has to win over what is already loaded. Board.png has been made into a
// sprite before it is marked, and Fruit_1.png comes from a sheet in memory, yet both fail
// afterwards.
TEST_F(SpriteTest, NameMarkedMissingFailsEvenAfterEarlierLoads) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Fruits.plist"));
    ASSERT_NE(Sprite::create("Board.png"), nullptr);
    AssetCatalogue::instance().markMissing("Board.png");
    AssetCatalogue::instance().markMissing("Fruit_1.png");
    EXPECT_EQ(Sprite::create("Board.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("Fruit_1.png"), nullptr);
    // The mark works on one name, not on the sheet: Fruit_2.png from the same file can still be
    // made.
    EXPECT_NE(Sprite::createWithSpriteFrameName("Fruit_2.png"), nullptr);
}

// Pictures and catalogue frames are looked up once and then kept, but a catalogue loaded again,
// a name marked missing or unmarked, and new asset roots are each seen at the next sprite.
TEST_F(SpriteTest, KeptAnswersFollowTheCatalogueAndTheRoots) {
    AssetCatalogue& catalogue = AssetCatalogue::instance();
    Sprite* first = Sprite::create("Board.png");
    Sprite* second = Sprite::create("Board.png");
    // Checked before the textures are read, because a failed creation returns null.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getTexture(), second->getTexture()) << "one texture per picture";
    Sprite* frameA = Sprite::createWithSpriteFrameName("Catalogue_Frame.png");
    Sprite* frameB = Sprite::createWithSpriteFrameName("Catalogue_Frame.png");
    ASSERT_TRUE(frameA && frameB);
    EXPECT_EQ(frameA->getContentSize(), Size(44, 22));
    EXPECT_EQ(frameB->getContentSize(), Size(44, 22));

    // Loading again changes the size under names that were already looked up. An answer kept from
    // the first catalogue would still give 200 x 300 and 44 x 22 below.
    ASSERT_TRUE(catalogue.loadFromString(
        R"({"pictures": {"Board.png": [10, 20]}, "frames": {"Catalogue_Frame.png": [8, 4]}})", "test"));
    Sprite* resized = Sprite::create("Board.png");
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(resized->getContentSize(), Size(10, 20));
    // The new size applies to sprites made from now on; a live one is not resized behind its
    // owner's back.
    EXPECT_EQ(first->getContentSize(), Size(200, 300)) << "a sprite made before keeps its picture";
    Sprite* reframed = Sprite::createWithSpriteFrameName("Catalogue_Frame.png");
    ASSERT_NE(reframed, nullptr);
    EXPECT_EQ(reframed->getContentSize(), Size(8, 4));

    catalogue.markMissing("Board.png");
    catalogue.markMissing("Catalogue_Frame.png");
    // The log is cleared after the marks are set, so the count of two below comes from the two
    // failed creations alone.
    logLines.clear();
    EXPECT_EQ(Sprite::create("Board.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("Catalogue_Frame.png"), nullptr);
    EXPECT_EQ(logLines.size(), 2u);
    // Lifting the marks is enough to make both names usable again; the catalogue is not loaded a
    // second time.
    catalogue.clearMissing();
    EXPECT_NE(Sprite::create("Board.png"), nullptr);
    EXPECT_NE(Sprite::createWithSpriteFrameName("Catalogue_Frame.png"), nullptr);

    // A real file found under a root that goes away is not found any more.
    ASSERT_NE(Sprite::create("Real.png"), nullptr);
    // With no roots left, the lookup that succeeded just before must be done again and fail. A
    // kept answer that ignored the change of roots would still produce the sprite.
    FileUtils::instance().setSearchPaths({});
    logLines.clear();
    EXPECT_EQ(Sprite::create("Real.png"), nullptr);
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(SpriteTest, SheetThatCannotBeReadLoadsNothing) {
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Missing.plist"));
    // A frame from the other tests' sheet is asked for, so this also depends on no frames being
    // carried over from one test to the next.
    EXPECT_FALSE(SpriteFrameCache::getInstance()->hasSpriteFrame("Fruit_1.png"));
    // Some log output is required, but unlike for a failed sprite the number of lines is left
    // open.
    EXPECT_FALSE(logLines.empty());
}

TEST_F(SpriteTest, SwappingThePictureKeepsTheNodeAndFollowsTheSize) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Fruits.plist"));
    Sprite* s = Sprite::createWithSpriteFrameName("Fruit_1.png");
    ASSERT_NE(s, nullptr);
    // The z-order 3 and the tag 9001 are recognisable values, checked again after every swap along
    // with the parent, the child and the action.
    scene->addChild(s, 3, 9001);
    Node* child = Node::create();
    s->addChild(child, 0, 22);
    s->setPosition(100, 120);
    // No frame is run in this test, so the one-second action cannot finish and the count of
    // running actions has to stay 1 throughout.
    s->runAction(MoveBy::create(1, Vec2(10, 0)));

    struct Step {
        const char* what;
        std::function<bool()> swap;
        bool ok;
        std::string picture;
        bool isFrame;
        // The steps run on one sprite and build on each other, so their order matters. The two
        // failing swaps expect Board.png because the step before them put it there.
        Size size;
    } steps[] = {
        {"frame to frame", [&] { return s->setSpriteFrame("Fruit_2.png"); }, true, "Fruit_2.png", true,
         Size(40, 50)},
        {"frame to file", [&] { return s->setTexture("Board.png"); }, true, "Board.png", false,
         Size(200, 300)},
        {"unknown file keeps the picture", [&] { return s->setTexture("Nope.png"); }, false, "Board.png",
         false, Size(200, 300)},
        {"unknown frame keeps the picture", [&] { return s->setSpriteFrame("Nope.png"); }, false, "Board.png",
         false, Size(200, 300)},
        {"file to frame object",
         [&] {
             // This overload takes a frame object instead of a name. Its lambda returns true
             // itself so that the step fits the same table as the swaps that report success.
             s->setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("Fruit_1.png"));
             return true;
         },
         true, "Fruit_1.png", true, Size(60, 60)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The swap runs inside this check, so it has to stay ahead of the checks that read the new
        // state.
        EXPECT_EQ(step.swap(), step.ok);
        EXPECT_EQ(s->getPictureName(), step.picture);
        EXPECT_EQ(s->isFrame(), step.isFrame);
        // The size follows the picture, 60 x 60 to 40 x 50 to 200 x 300, and a failed swap leaves
        // it as it was.
        EXPECT_EQ(s->getContentSize(), step.size);
        EXPECT_EQ(s->getTag(), 9001);
        EXPECT_EQ(s->getLocalZOrder(), 3);
        EXPECT_EQ(s->getChildByTag(22), child);
        EXPECT_EQ(s->getParent(), scene);
        EXPECT_EQ(s->getNumberOfRunningActions(), 1u);
    }
}

TEST_F(SpriteTest, SpriteFromAnotherSpritesTextureShowsTheSamePicture) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Fruits.plist"));
    for (Sprite* source : {Sprite::create("Board.png"), Sprite::createWithSpriteFrameName("Fruit_2.png")}) {
        ASSERT_NE(source, nullptr);
        // The texture is all that is handed over, yet the name, the frame flag and the size come
        // out the same. For Fruit_2.png that means the frame's own 40 x 50 and not the size of a
        // whole sheet, so code that copies a sprite this way needs nothing else from the source.
        Sprite* copy = Sprite::createWithTexture(source->getTexture());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getPictureName(), source->getPictureName());
        EXPECT_EQ(copy->isFrame(), source->isFrame());
        EXPECT_EQ(copy->getContentSize(), source->getContentSize());
    }
    // Sprites of one picture share its texture.
    EXPECT_EQ(Sprite::create("Board.png")->getTexture(), Sprite::create("Board.png")->getTexture());
    // The same holds for frames: two sprites made from one frame name get the same texture object,
    // so comparing pointers tells whether they show the same picture.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("Fruit_2.png")->getTexture(),
              Sprite::createWithSpriteFrameName("Fruit_2.png")->getTexture());
    // A null texture gives no sprite at all, while creating without arguments gives a real sprite
    // that has no picture yet. Callers have to check for null in the first case and for a missing
    // texture in the second.
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::create()->getTexture(), nullptr);
}

TEST_F(SpriteTest, DumpNamesThePictureAndTheDisplayState) {
    Sprite* s = Sprite::create("Board.png");
    ASSERT_NE(s, nullptr);
    s->setFlippedX(true);
    s->setBlendFunc(BlendFunc::ADDITIVE);
    // The type is compared as a C string, by its characters; a plain comparison would look at the
    // pointers.
    EXPECT_STREQ(s->getDumpType(), "Sprite");
    EXPECT_EQ(s->getDumpName(), "Board.png");
    DumpFields fields;
    s->appendDumpFields(fields);
    // The picture appears under "frame" even though it came from a file. The values are finished
    // text: names carry their own quotes, while the boolean does not. The comparison is exact, so
    // a further field in the dump would fail the test.
    EXPECT_EQ(fields,
              (DumpFields{{"frame", "\"Board.png\""}, {"flippedX", "true"}, {"blend", "\"additive\""}}));
}

}  // namespace
