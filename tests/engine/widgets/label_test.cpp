// Labels: fonts that exist or fail, plausible sizes from the font metrics, and dumps.
#include "engine/scene/label.h"

#include <gtest/gtest.h>

#include <functional>

#include "widgets_fixture.h"

using namespace engine;
using widgets_test::WidgetsTest;

namespace {

using LabelTest = WidgetsTest;

// Size is the widest line's character count times the advance, by the line count times the line
// height. "12345" gives 5 x 15 = 75 by 30. At size 12 the default metrics halve to 6 x 12, so
// "abcd" is 24 by 12. With a maximum width of 60 only 60 / 15 = 4 characters fit on a line, so ten
// characters take three lines: 60 by 90.
TEST_F(LabelTest, SizeIsWidestLineTimesCharWidthByLinesTimesLineHeight) {
    struct Case {
        const char* what;
        std::function<Label*()> make;
        Size size;
    } cases[] = {
        // Catalogue font: 15 wide, 30 high.
        {"catalogue font", [] { return Label::createWithBMFont("Num.fnt", "12345"); }, Size(75, 30)},
        // Real font file: average advance 8, line height 20; the widest of two lines counts.
        {"font file, two lines", [] { return Label::createWithBMFont("Small.fnt", "AB\nABA"); },
         Size(24, 40)},
        {"empty text keeps one line", [] { return Label::createWithBMFont("Num.fnt", ""); }, Size(0, 30)},
        // Default metrics 12 x 24 at size 24, scaled by the font size.
        {"system font at 12", [] { return Label::createWithSystemFont("abcd", "Arial", 12); }, Size(24, 12)},
        {"made without a font file",
         [] {
             // Starts with no font and no text, so the size comes from the default metrics once
             // the text is set: 7 x 12 = 84.
             Label* l = Label::create();
             l->setString("1234567");
             return l;
         },
         Size(84, 24)},
        {"wide characters count twice",
         [] { return Label::createWithSystemFont("\xE4\xBD\xA0\xE5\xA5\xBD", "", 24); }, Size(48, 24)},
        {"fixed dimensions win", [] { return Label::createWithSystemFont("abc", "", 24, Size(200, 50)); },
         Size(200, 50)},
        {"a maximum width wraps",
         [] { return Label::createWithBMFont("Num.fnt", "1234567890", TextHAlignment::LEFT, 60); },
         Size(60, 90)},
        {"a stray byte is one character", [] { return Label::createWithSystemFont("a\xFF", "", 24); },
         Size(24, 24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Label* l = c.make();
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getContentSize(), c.size);
    }
}

TEST_F(LabelTest, UnknownFontFailsAndSwitchingToOneKeepsTheOldFont) {
    EXPECT_EQ(Label::createWithBMFont("Nope.fnt", "1"), nullptr);
    EXPECT_EQ(Label::createWithBMFont("", "1"), nullptr);
    // One log line for each failed create. The count is taken before the failed switch below,
    // which is not held to a number of lines.
    EXPECT_EQ(logLines.size(), 2u);

    Label* l = Label::createWithBMFont("Num.fnt", "12");
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->setBMFontFilePath("Nope.fnt"));
    EXPECT_EQ(l->getBMFontFilePath(), "Num.fnt");
    // Still 2 x 15 by 30: the failed switch left the metrics as well as the path alone. The later
    // switch to Small.fnt gives 2 x 8 by 20.
    EXPECT_EQ(l->getContentSize(), Size(30, 30));
    EXPECT_TRUE(l->setBMFontFilePath("Small.fnt"));
    EXPECT_EQ(l->getContentSize(), Size(16, 20));
}

TEST_F(LabelTest, SettingTheTextAgainResizes) {
    Label* l = Label::createWithBMFont("Num.fnt", "1");
    ASSERT_NE(l, nullptr);
    // Scale and colour are set before the text changes, to show that laying out the new text does
    // not reset them.
    l->setScale(2);
    l->setColor(Color3B(126, 126, 126));
    l->setString("100");
    EXPECT_EQ(l->getString(), "100");
    // 3 x 15 = 45: the content size is unscaled, so the scale of 2 does not enter it.
    EXPECT_EQ(l->getContentSize(), Size(45, 30));
    EXPECT_EQ(l->getScale(), 2);
    EXPECT_EQ(l->getColor(), Color3B(126, 126, 126));
    EXPECT_EQ(l->getStringLength(), 3);
}

TEST_F(LabelTest, DumpCarriesTheTextAsAnEscapedJsonString) {
    Label* l = Label::createWithBMFont("Num.fnt", "say \"hi\"\n\\ok");
    ASSERT_NE(l, nullptr);
    DumpFields fields;
    l->appendDumpFields(fields);
    // The value is ready-made JSON text: it carries its own outer quotes, and the inner quotes,
    // the newline and the backslash are each escaped with a backslash.
    EXPECT_EQ(fields, (DumpFields{{"text", "\"say \\\"hi\\\"\\n\\\\ok\""}}));
    EXPECT_EQ(l->getDumpName(), "Num.fnt");
    EXPECT_STREQ(l->getDumpType(), "Label");
}

}  // namespace
