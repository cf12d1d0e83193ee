/*
 * Checks the catalogue through its public calls: JSON goes in from a file or a string, and sizes,
 * fonts, particles, sounds and armatures are looked up by name. The catalogue is one shared
 * instance, so each test relies on the fixture to empty it and to point the search roots at the
 * test assets. The captured log lines are part of the expected result: a refused text is judged by
 * its return value, its single line and what the catalogue holds afterwards. Later tests cover the
 * rules between sources, where real files outrank entries and names marked missing outrank both.
 */
#include "engine/assets/asset_catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "assets_test_support.h"

using namespace engine;

using AssetCatalogueTest = AssetsTest;

TEST_F(AssetCatalogueTest, ReadsEverySection) {
    AssetCatalogue& cat = AssetCatalogue::instance();
    ASSERT_TRUE(cat.loadFile("catalogue.json"));
    // The malformed armature is skipped with a line naming it; the rest loads.
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("Broken"), std::string::npos);
    EXPECT_FALSE(cat.armature("Broken"));

    EXPECT_EQ(cat.pictureSize("Play_bg.png"), Size(480, 800));
    EXPECT_EQ(cat.frameSize("Fruit_1.png"), Size(60, 62));
    EXPECT_FALSE(cat.pictureSize("Fruit_1.png")) << "frames and pictures are separate sources";
    ASSERT_TRUE(cat.font("Num.fnt"));
    EXPECT_EQ(cat.font("Num.fnt")->lineHeight, 30);
    EXPECT_EQ(cat.font("Num.fnt")->charWidth, 14);
    // The expected value comes from a default FontInfo, so this entry must fall back on the
    // default height, and a change of that default needs no change here.
    EXPECT_EQ(cat.font("Plain.fnt")->lineHeight, FontInfo{}.lineHeight);

    ASSERT_TRUE(cat.particle("Smoke.plist"));
    EXPECT_FLOAT_EQ(cat.particle("Smoke.plist")->totalTime(), 1.0f);
    EXPECT_EQ(cat.particle("Rain.plist")->totalTime(), -1);
    EXPECT_FLOAT_EQ(cat.sound("Music/MainBGM.mp3")->duration, 1.2f);

    std::optional<ArmatureInfo> bear = cat.armature("Bear");
    ASSERT_TRUE(bear);
    EXPECT_EQ(bear->name, "Bear");
    EXPECT_EQ(bear->size, Size(120, 160));
    EXPECT_EQ(bear->anchor, Vec2(0.5f, 0));
    ASSERT_EQ(bear->movements.size(), 2u);
    EXPECT_EQ(bear->movements[0].name, "chuxian");
    EXPECT_FALSE(bear->movements[0].loop);
    EXPECT_EQ(bear->movements[1].name, "daiji");
    EXPECT_FLOAT_EQ(bear->movements[1].duration, 0.5f);
    EXPECT_TRUE(bear->movements[1].loop);
    EXPECT_EQ(bear->bones, (std::vector<std::string>{"head", "body"}));

    // The list mixes all kinds and the comparison depends on order: names are sorted by character,
    // so "Plain.fnt" comes before "Play_bg.png" because 'i' is less than 'y'. "Broken" must not
    // appear.
    EXPECT_EQ(cat.allNames(),
              (std::vector<std::string>{"Bear", "Fruit_1.png", "Music/MainBGM.mp3", "Num.fnt", "Plain.fnt",
                                        "Play_bg.png", "Rain.plist", "Smoke.plist", "Tiny.png"}));
}

TEST_F(AssetCatalogueTest, BadFilesLoadNothingAndLogOnce) {
    // Each fault is only a fragment of the logged line. The first text lacks the outer closing
    // brace although its "a.png" entry is complete, so the empty name list after the loop shows
    // that nothing read before the fault is kept.
    struct Case {
        const char* json;
        const char* fault;
    } cases[] = {
        {"{\"pictures\": {\"a.png\": [1, 2]}", "malformed JSON"},
        {"[1, 2]", "not an object"},
        {"", "malformed JSON"},
    };
    AssetCatalogue& cat = AssetCatalogue::instance();
    for (const Case& c : cases) {
        // The lines are dropped for each case; otherwise the count of one would hold for the first
        // case only.
        lines_.clear();
        EXPECT_FALSE(cat.loadFromString(c.json, "bad.json")) << c.json;
        ASSERT_EQ(lines_.size(), 1u) << c.json;
        EXPECT_NE(lines_[0].find("bad.json"), std::string::npos);
        EXPECT_NE(lines_[0].find(c.fault), std::string::npos) << lines_[0];
    }
    EXPECT_TRUE(cat.allNames().empty());

    lines_.clear();
    EXPECT_FALSE(cat.loadFile("no_such_catalogue.json"));
    EXPECT_EQ(lines_.size(), 1u);
}

// A catalogue nested deeper than any catalogue needs is refused whole with one line naming it,
// without exhausting the stack, and nothing of it is loaded.
TEST_F(AssetCatalogueTest, CataloguesNestedTooDeepAreRefused) {
    // Builds a well-formed catalogue with `depth` brackets around a 1; depth 2 with square
    // brackets gives "notes": [[1]]. The picture stands before the deep part, so finding "a.png"
    // afterwards would reveal a partial load.
    auto nested = [](int depth, char open, char close) {
        std::string json = R"({"pictures": {"a.png": [1, 2]}, "notes": )";
        json += std::string(static_cast<std::size_t>(depth), open) + "1" +
                std::string(static_cast<std::size_t>(depth), close);
        return json + "}";
    };
    // The root object takes one level itself: 255 brackets make 256 levels and load, while 256
    // brackets make 257 and are refused. The last case is far beyond the limit, where a reader
    // recursing without a limit could run out of stack.
    struct Case {
        int depth;  // of the "notes" value, inside the root object
        char open, close;
        bool loads;
    } cases[] = {{255, '[', ']', true}, {256, '[', ']', false}, {100000, '[', ']', false}};
    AssetCatalogue& cat = AssetCatalogue::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        // The first case really loads "a.png". Without this clear the refused cases would still
        // find it.
        cat.clear();
        lines_.clear();
        EXPECT_EQ(cat.loadFromString(nested(c.depth, c.open, c.close), "deep.json"), c.loads);
        EXPECT_EQ(cat.contains("a.png"), c.loads);
        ASSERT_EQ(lines_.size(), c.loads ? 0u : 1u);
        if (!c.loads) {
            EXPECT_NE(lines_[0].find("deep.json"), std::string::npos) << lines_[0];
            EXPECT_NE(lines_[0].find("nested deeper than 256 levels"), std::string::npos) << lines_[0];
        }
    }
    std::string objects;  // {"a":{"a":...}} 100 000 deep
    for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
    // The braces balance, so depth is the only fault in this text and the line must speak of
    // nesting, not of malformed JSON. This also shows that the limit counts objects as well as
    // arrays.
    objects += "1" + std::string(100000, '}');
    lines_.clear();
    EXPECT_FALSE(cat.loadFromString(objects, "objects.json"));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("nested deeper"), std::string::npos) << lines_[0];
}

// A bad entry costs only itself: the load still answers true, and the good picture beside the bad
// ones is kept.
TEST_F(AssetCatalogueTest, MalformedEntriesAreSkippedOneByOne) {
    AssetCatalogue& cat = AssetCatalogue::instance();
    ASSERT_TRUE(cat.loadFromString(R"({
        "pictures": {"ok.png": [1, 2], "short.png": [1], "text.png": "1x2"},
        "fonts": {"f.fnt": {"lineHeight": "tall"}},
        "sounds": {"s.mp3": 3},
        "typo": {},
        "notes": ["anything goes here"]
    })",
                                   "entries.json"));
    // Two lines come from pictures, one each from fonts and sounds, and one from the unknown
    // section "typo". "notes" may hold any value and adds no line.
    EXPECT_EQ(lines_.size(), 5u);  // short.png, text.png, f.fnt, s.mp3, typo
    EXPECT_EQ(cat.allNames(), std::vector<std::string>{"ok.png"});
}

TEST_F(AssetCatalogueTest, LaterLoadsOverrideAndClearForgets) {
    AssetCatalogue& cat = AssetCatalogue::instance();
    // Loads are merged name by name, not section by section: the second text replaces "a.png" but
    // leaves "b.png" from the first in place.
    ASSERT_TRUE(cat.loadFromString(R"({"pictures": {"a.png": [1, 1], "b.png": [2, 2]}})", "one"));
    ASSERT_TRUE(cat.loadFromString(R"({"pictures": {"a.png": [3, 3]}})", "two"));
    EXPECT_EQ(cat.pictureSize("a.png"), Size(3, 3));
    EXPECT_EQ(cat.pictureSize("b.png"), Size(2, 2));
    // The mark is set before clear() so that there is something to forget; clear() drops entries
    // and marks together, unlike clearMissing().
    cat.markMissing("b.png");
    cat.clear();
    EXPECT_FALSE(cat.pictureSize("a.png"));
    EXPECT_FALSE(cat.isMarkedMissing("b.png"));
}

TEST_F(AssetCatalogueTest, RealPngGivesItsHeaderSizeOverTheCatalogue) {
    loadFixtureCatalogue();
    AssetCatalogue& cat = AssetCatalogue::instance();
    EXPECT_EQ(cat.pictureSize("Tiny.png"), Size(3, 5));  // the catalogue says 99 x 99
    // This name is in no catalogue section, so its size can only come from the file's header.
    EXPECT_EQ(cat.pictureSize("Sub/Deep.png"), Size(7, 2));
    EXPECT_FALSE(cat.pictureSize("NotAPng.png"));
    // loadFixtureCatalogue() has emptied the lines, so this one belongs to the lookups above; the
    // two that succeed and the one that fails log one line between them.
    EXPECT_EQ(lines_.size(), 1u);
}

TEST_F(AssetCatalogueTest, PngHeaderCases) {
    // The length must be given because the literal holds NUL bytes, and without it the string
    // would end at the first one. The 24 bytes are 8 of signature, 4 of chunk length, 4 of chunk
    // type, 4 of width and 4 of height. Numbers are big-endian: 00 00 01 02 is 258 and 00 00 00 10
    // is 16.
    std::string good = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x02\0\0\0\x10", 24);
    struct Case {
        std::string bytes;
        std::optional<Size> size;
    } cases[] = {
        {good, Size(258, 16)},
        {good.substr(0, 23), std::nullopt},                             // too short
        {"X" + good.substr(1), std::nullopt},                           // bad signature
        {good.substr(0, 12) + "IDAT" + good.substr(16), std::nullopt},  // first chunk is not IHDR
        {good.substr(0, 20) + std::string(4, '\0'), std::nullopt},      // zero height
    };
    // Comparing the optionals checks both things at once: that a size was found or not, and its
    // value.
    for (const Case& c : cases) EXPECT_EQ(pngSizeFromHeader(c.bytes), c.size);
}

TEST_F(AssetCatalogueTest, RealFontAndParticleFilesAreRead) {
    loadFixtureCatalogue();
    AssetCatalogue& cat = AssetCatalogue::instance();
    std::optional<FontInfo> font = cat.font("Digits.fnt");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->lineHeight, 36);
    EXPECT_EQ(font->charWidth, 12);  // average of 10 and 14
    std::optional<ParticleInfo> fire = cat.particle("Sub/Fire.plist");
    ASSERT_TRUE(fire);
    EXPECT_FLOAT_EQ(fire->duration, 0.3f);
    // The total time is more than the duration: here 0.3 becomes 0.55, so the two must not be used
    // for each other.
    EXPECT_FLOAT_EQ(fire->totalTime(), 0.55f);
    EXPECT_FALSE(cat.contains("Sub/Fire.plist")) << "a file is not a catalogue entry";
}

TEST_F(AssetCatalogueTest, MarkedNamesFailEverywhere) {
    loadFixtureCatalogue();
    AssetCatalogue& cat = AssetCatalogue::instance();
    // There is at least one name of each kind, and "Tiny.png" also exists as a real file, so a
    // mark has to beat the file header as well as the entry.
    for (const char* name :
         {"Play_bg.png", "Tiny.png", "Fruit_1.png", "Num.fnt", "Smoke.plist", "Bear", "Music/MainBGM.mp3"}) {
        cat.markMissing(name);
    }
    EXPECT_FALSE(cat.pictureSize("Play_bg.png"));
    EXPECT_FALSE(cat.pictureSize("Tiny.png"));
    EXPECT_FALSE(cat.frameSize("Fruit_1.png"));
    EXPECT_FALSE(cat.font("Num.fnt"));
    EXPECT_FALSE(cat.particle("Smoke.plist"));
    EXPECT_FALSE(cat.armature("Bear"));
    EXPECT_FALSE(cat.sound("Music/MainBGM.mp3"));
    EXPECT_FALSE(cat.contains("Bear"));
    // Only the marks are lifted. The entries were hidden, not erased, so "Bear" is back without
    // another load.
    cat.clearMissing();
    EXPECT_TRUE(cat.armature("Bear"));
}

TEST_F(AssetCatalogueTest, AddedFramesAreKnown) {
    AssetCatalogue& cat = AssetCatalogue::instance();
    // The frame is registered without any JSON, and the lookups treat it like a loaded entry.
    cat.addFrame("Sheet_1.png", Size(10, 20));
    EXPECT_EQ(cat.frameSize("Sheet_1.png"), Size(10, 20));
    EXPECT_TRUE(cat.contains("Sheet_1.png"));
}

TEST_F(AssetCatalogueTest, ShippedCatalogueLoadsCleanly) {
    EXPECT_TRUE(AssetCatalogue::instance().loadFile(std::string(PELMORA_ASSET_DIR) + "/catalogue.json"));
    // loadFile() also answers true when it skips bad entries, so the empty log is the stricter
    // check. The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(lines_.empty()) << lines_.front();
}
