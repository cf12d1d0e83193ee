#pragma once
// The pre-level boosters (ToolArrow, ToolRainbowBall, ToolDoubleBees: indices 0..2, their
// ToolType minus 4): the rules of their buttons on the pre-level board, and the state the board
// keeps of them. The board's member functions that draw and press them live in
// begin_level_boosters.cpp.
#include <array>
#include <functional>
#include <string>

#include "engine/base/ref.h"

namespace engine {
class Label;
class MenuItemImage;
}  // namespace engine

inline constexpr int kPreLevelBoosters = 3;

// Children of a booster button, by tag.
enum BoosterItemTag {
    BoosterFrameTag = 22,      // the state picture
    BoosterCountTag = 23,      // the stock label (not while selected)
    BoosterSelectedTag = 24,   // the board behind a selected booster
    BoosterTimeBoardTag = 25,  // the time board while an unlimited window runs
};

// Tags of the unlock gift's board, a child of the pre-level board: 76/1/1 closes it, 76/1/2 is
// its big button (both take the gift).
enum UnlockBoardTag {
    UnlockBoardTag = 76,
    UnlockBoardMenuTag = 1,
    UnlockBoardCloseTag = 1,
    UnlockBoardTakeTag = 2,
};

// The newest level from which booster j is offered in normal mode (challenge runs offer all).
int BoosterUnlockLevel(int booster);
bool BoosterLocked(int booster, int mode, int newestLevel);

// The gift a first start of the newest level brings (the ToolType, 1..6), 0 for none.
int UnlockGiftCode(int newestLevel);
// The picture of a gift on the unlock board; empty for a code without a gift.
std::string UnlockGiftPicture(int code);

// The picture of a booster button's state.
const char* BoosterStatePicture(bool selected, bool unlimited, int count);

// The booster a watched video gives: one draw of `rand` decides, and on the newest levels up
// to 21 a second draw replaces the third booster (not yet offered) by one of the first two.
int VideoPrizeBooster(int newestLevel, const std::function<int()>& rand);

// What the pre-level board knows of its boosters while it is up.
struct PreLevelBoosters {
    // 1 when the booster will be used at the start of the level.
    std::array<int, kPreLevelBoosters> selected{};
    // Copies of the stored stock and of the stored unlimited window (length 0: none).
    std::array<int, kPreLevelBoosters> count{};
    std::array<unsigned, kPreLevelBoosters> windowLength{};
    std::array<unsigned, kPreLevelBoosters> windowStart{};
    std::array<engine::WeakRef<engine::MenuItemImage>, kPreLevelBoosters> item;
    // The minutes, ":" and seconds labels of each time board (empty while no window runs).
    std::array<std::array<engine::WeakRef<engine::Label>, 3>, kPreLevelBoosters> clock;
    // The unlock gift has been credited (the board credits it once, whatever closes it).
    bool giftCredited = false;
};
