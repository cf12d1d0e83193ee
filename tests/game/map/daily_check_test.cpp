// The map display's choices around the day: the one pop-up of a later visit the same day and
// the day's chain after the daily missions.
#include "game/map/daily_check.h"

#include <gtest/gtest.h>

namespace {

// A visit that shows nothing: no one-time pop-up due, no wheel, no offer button, below the
// deal's level.
SameDayState Quiet() {
    // The offer button's fields and the window type are not set here, so they keep the values
    // SameDayState starts with; cases that need others set them.
    SameDayState s;
    // A slot holding 0 is due and 1 is not. The slots run: welcome pack, coin safe, win streak,
    // special offer, level event.
    s.firstPopup = {1, 1, 1, 1, 1};
    // Spins and a video are already there, so only the buy type and the lives hold the wheel back.
    s.freeSpins = 3;
    s.buyType = 0;
    s.livesShown = 5;
    s.videoStatus = 1;
    // The level alone holds the deal back, since 100000 s is past both of its waits, 600 s and 900
    // s.
    s.newest = 20;
    s.draw = 5;
    s.sinceDealMark = 100000;
    return s;
}

}  // namespace

TEST(SameDayPopup, TheFirstThatAppliesOpens) {
    struct Case {
        const char* what;
        // A plain function pointer: the lambdas below convert to it only while they capture
        // nothing.
        void (*set)(SameDayState&);
        SameDayPopup expect;
    } cases[] = {
        {"nothing due", [](SameDayState&) {}, SameDayPopup::None},
        {"welcome pack and safe due: the pack",
         [](SameDayState& s) {
             s.firstPopup = {0, 0, 1, 1, 1};
         },
         SameDayPopup::WelcomePack},
        {"a flag below 0 is not due",
         [](SameDayState& s) {
             // Due means exactly 0, so a test for "0 or less" would fail here.
             s.firstPopup = {-1, -1, -1, -1, -1};
         },
         SameDayPopup::None},
        {"the safe", [](SameDayState& s) { s.firstPopup[1] = 0; }, SameDayPopup::CoinSafe},
        {"the win streak", [](SameDayState& s) { s.firstPopup[2] = 0; }, SameDayPopup::WinStreak},
        {"the special offer's flag", [](SameDayState& s) { s.firstPopup[3] = 0; },
         SameDayPopup::SpecialOffer},
        {"the level event", [](SameDayState& s) { s.firstPopup[4] = 0; }, SameDayPopup::LevelEvent},
        {"no lives after the lives dialog, spins and a video",
         [](SameDayState& s) {
             s.buyType = 1;
             s.livesShown = 0;
         },
         SameDayPopup::LuckyWheel},
        {"the wheel needs spins",
         [](SameDayState& s) {
             s.buyType = 1;
             s.livesShown = 0;
             s.freeSpins = 0;
         },
         SameDayPopup::None},
        {"the wheel needs the buy type", [](SameDayState& s) { s.livesShown = 0; }, SameDayPopup::None},
        {"the wheel needs no lives shown", [](SameDayState& s) { s.buyType = 1; }, SameDayPopup::None},
        {"the wheel needs a video",
         [](SameDayState& s) {
             s.buyType = 1;
             s.livesShown = 0;
             s.videoStatus = 0;
         },
         SameDayPopup::None},
        {"unlimited lives are not none",
         [](SameDayState& s) {
             s.buyType = 1;
             // -1 stands for unlimited lives, so the wheel must compare with 0 exactly.
             s.livesShown = -1;
         },
         SameDayPopup::None},
        {"the deal from level 32 past 601 s, no offer button",
         [](SameDayState& s) {
             s.newest = 32;
             // Paired with the 600 s case below, this fixes the limit: the wait must be more than
             // 600 s.
             s.sinceDealMark = 601;
         },
         SameDayPopup::DailyDeal},
        {"600 s is too soon",
         [](SameDayState& s) {
             s.newest = 32;
             s.sinceDealMark = 600;
         },
         SameDayPopup::None},
        {"level 31 is too low", [](SameDayState& s) { s.newest = 31; }, SameDayPopup::None},
        {"a mark ahead of now (a deal bought) waits",
         [](SameDayState& s) {
             s.newest = 40;
             // Read as unsigned, -7000 would become a huge wait and open the deal at once.
             s.sinceDealMark = -7000;
         },
         SameDayPopup::None},
        {"window type 14 blocks the deal",
         [](SameDayState& s) {
             s.newest = 40;
             s.windowType = 14;
         },
         SameDayPopup::None},
        {"the draw opens a shown offer",
         [](SameDayState& s) {
             // The level stays at 20, so the draw does not depend on the deal's level 32.
             s.hasOfferButton = true;
             s.offerButtonScale = 1;
             s.draw = 24;
         },
         SameDayPopup::OfferDraw},
        {"window type 14 blocks the offer's draw",
         [](SameDayState& s) {
             s.hasOfferButton = true;
             s.offerButtonScale = 1;
             s.draw = 24;
             s.windowType = 14;
             // Level 40 and the 100000 s wait would otherwise allow the deal, so None shows that
             // the blocked draw does not fall through to it.
             s.newest = 40;
         },
         SameDayPopup::None},
        {"a shown offer without the draw: nothing, not the deal",
         [](SameDayState& s) {
             s.hasOfferButton = true;
             s.offerButtonScale = 1;
             s.newest = 40;
         },
         SameDayPopup::None},
        {"a hidden offer button: the deal past 901 s",
         [](SameDayState& s) {
             // The scale is left alone, so the button exists but is not shown: the draw of 24 is
             // passed over and the deal's wait grows from 600 s to 900 s.
             s.hasOfferButton = true;
             s.newest = 40;
             s.sinceDealMark = 901;
             s.draw = 24;
         },
         SameDayPopup::DailyDeal},
        {"a hidden offer button: 900 s is too soon",
         [](SameDayState& s) {
             s.hasOfferButton = true;
             s.newest = 40;
             s.sinceDealMark = 900;
         },
         SameDayPopup::None},
        {"a deal bought: 7200 s ahead plus 901 s",
         [](SameDayState& s) {
             s.hasOfferButton = true;
             s.newest = 40;
             // The mark is 1007200 and now is 1008101, which leaves 901 s, just past the limit.
             s.sinceDealMark = SecondsSinceDealMark(1000000u + 7200 + 901, 1000000 + 7200);
         },
         SameDayPopup::DailyDeal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh quiet state, so no change leaks into the next.
        SameDayState s = Quiet();
        c.set(s);
        EXPECT_EQ(ChooseSameDayPopup(s), c.expect);
    }
}

TEST(SameDayPopup, TheTimeSinceTheDealsMarkIsSigned) {
    // Unsigned 32-bit subtraction would wrap to 4294960096 here.
    EXPECT_EQ(SecondsSinceDealMark(1000u, 8200), -7200);
    EXPECT_EQ(SecondsSinceDealMark(1000u, 0), 1000);
    // 4000000000 does not fit a signed 32-bit integer, so the result has to be wider.
    EXPECT_EQ(SecondsSinceDealMark(4000000000u, 0), 4000000000LL);
}

// Step 1 offers the safe at 5000 coins or more, ahead of the deal; step 2 no longer looks at the
// safe, so 5000 at level 20 ends the chain.
TEST(DailyChain, TheSafeWhenFullThenTheDealFromLevel23) {
    struct Case {
        int step, safe, newest;
        ChainStep expect;
    } cases[] = {
        {1, 5000, 20, ChainStep::CoinSafe},  {1, 4999, 20, ChainStep::End},
        {1, 4999, 23, ChainStep::DailyDeal}, {1, 5000, 23, ChainStep::CoinSafe},
        {2, 5000, 20, ChainStep::End},       {2, 5000, 23, ChainStep::DailyDeal},
        {1, 0, 22, ChainStep::End},          {2, 9999, 50, ChainStep::DailyDeal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " safe " << c.safe << " level " << c.newest);
        EXPECT_EQ(NextChainStep(c.step, c.safe, c.newest), c.expect);
    }
}
